// The term codec's decoder over outside bytes, as a protocol layer would hand it a frame body:
// the first byte's low bit says whether the first body byte is skipped (the version byte); the
// test message classes use every field type and nesting. A decoded message is encoded again
// and that decoded once more. Bad bytes may only give none or the codec's own errors.
// scripts/fuzz seeds it with the encoder's output: with KOVA_FUZZ_SEEDS set to a folder, the
// fuzzer writes one seed per sample message there as it starts.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/byte_array.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/quiet_logger.h"
#include "runtime/net/factory.h"
#include "term_messages/term_messages.h"

namespace {

std::shared_ptr<kova::Com::KvEngine::Net::Message> Decode(std::vector<std::uint8_t> bytes, bool first) {
  kova::ByteArray bs(std::make_shared<kova::platform::Bytes>(std::move(bytes)));
  return kova::Com::KvEngine::Net::Factory::GetSocketData(bs, first);
}

}  // namespace

#ifdef KOVA_FUZZ_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("KOVA_FUZZ_SEEDS");
  if (folder == nullptr) return 0;
  kova::fuzz::QuietLogger();
  kova::testing::UseTermMessages();
  int n = 0;
  for (const auto& sample : kova::testing::EncodedSamples()) {
    for (std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{0}}) {
      std::ofstream out(std::string(folder) + "/encoded_" + std::to_string(n++), std::ios::binary);
      out.put(static_cast<char>(mode));
      out.write(reinterpret_cast<const char*>(sample.data()) + (mode ? 0 : 1), sample.size() - (mode ? 0 : 1));
    }
  }
  return 0;
}
#endif

KOVA_FUZZ_TARGET(term_decoder) {
  kova::fuzz::QuietLogger();
  kova::testing::UseTermMessages();
  if (size < 1) return;
  const bool first = (data[0] & 1) != 0;
  auto message = Decode(std::vector<std::uint8_t>(data + 1, data + size), first);
  if (message == nullptr) return;
  kova::ByteArray again;
  message->EnCode(again, true);
  std::vector<std::uint8_t> bytes = again.BufferArray();
  bytes.resize(again.Length());
  Decode(std::move(bytes), true);
}
