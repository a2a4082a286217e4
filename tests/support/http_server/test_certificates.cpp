/*
 * Makes a throwaway certificate authority and a server certificate signed by it, and writes them
 * as PEM files into a temporary folder that lives as long as the object. A client trusts the
 * authority's file while the server loads its certificate and key. The authority's private key
 * stays in memory and is gone when the constructor ends.
 */
#include "http_server/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace kova::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making a test certificate failed: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  return key;
}

// The context supplies the certificates that values such as "hash" are computed from. X509_add_ext
// stores a copy, so the extension is freed here; -1 appends it.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr, "extension");
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `subjectKey` named `commonName`, signed by `issuerKey` (self-signed when
// `issuer` is null).
Cert NewCertificate(EVP_PKEY* subjectKey, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  Cert cert(X509_new());
  Check(cert != nullptr, "certificate");
  // Versions count from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour in the past tolerates slightly differing clocks; the certificate ends after a
  // week.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), subjectKey);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert.get();
  if (!issuer) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    in_addr address{};
    const bool isAddress = inet_pton(AF_INET, commonName.c_str(), &address) == 1;
    AddExtension(cert.get(), signer, NID_subject_alt_name, ((isAddress ? "IP:" : "DNS:") + commonName).c_str());
    AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
  }
  // The hash is taken from the public key, which must already be set.
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers all the fields above. It returns the
  // signature's size, hence the test for more than 0.
  Check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "signature");
  return cert;
}

// Writes the certificate, or the key when `cert` is null. The key is unencrypted, so loading it
// needs no passphrase. The file is closed before the result is checked, so a throw does not leave
// it open.
void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "file");
  const bool ok = cert ? PEM_write_X509(file, cert) == 1
                       : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(file);
  Check(ok, "PEM");
}

}  // namespace

TestCertificates::TestCertificates(const std::string& host) {
  // With the process id this keeps folders apart, both between objects in one process and between
  // test programs running together.
  static std::atomic<int> counter{0};
  folder_ = std::filesystem::temp_directory_path() /
            ("kova-test-tls-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder_);
  const Key authorityKey = NewKey();
  const Cert authority = NewCertificate(authorityKey.get(), "Kova Test Authority", nullptr, authorityKey.get(), 1);
  const Key serverKey = NewKey();
  const Cert server = NewCertificate(serverKey.get(), host, authority.get(), authorityKey.get(), 2);
  WritePem(AuthorityPem(), authority.get(), nullptr);
  WritePem(CertificatePem(), server.get(), nullptr);
  WritePem(KeyPem(), nullptr, serverKey.get());
}

TestCertificates::~TestCertificates() {
  // Selects the overload that reports errors instead of throwing, since an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace kova::testing
