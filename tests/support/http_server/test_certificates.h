// Throw-away certificates for TLS tests, made with OpenSSL when the object is made: a test
// authority, and a server certificate signed by it for a host (an IP address or a DNS name).
// The PEM files live in a temporary folder that goes with the object. Nothing here is secret.
#pragma once

#include <filesystem>
#include <string>

namespace kova::testing {

class TestCertificates {
 public:
  // `host`: "127.0.0.1" (an IP address entry) or a host name (a DNS entry).
  explicit TestCertificates(const std::string& host);
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  std::string AuthorityPem() const { return (folder_ / "authority.pem").string(); }
  std::string CertificatePem() const { return (folder_ / "server.pem").string(); }
  std::string KeyPem() const { return (folder_ / "server-key.pem").string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace kova::testing
