/*
 * Draws random bytes, spells them as lowercase hex and hashes that text, so a candidate is checked
 * by hashing it the same way and comparing digests.
 */
#include "classroom/teacher_secret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace tw::classroom {

namespace {

std::array<unsigned char, 32> sha256(const std::string& text) {
  std::array<unsigned char, 32> hash{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hash.data());
  return hash;
}

}  // namespace

std::string random_hex(int bytes) {
  std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
  if (RAND_bytes(random.data(), bytes) != 1)
    throw std::runtime_error("the system's random source gave no random bytes");
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : random) {
    // High half first: byte 0xAF gives 10, then 15, so "af".
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::string TeacherSecret::make() {
  // Drawn before any member changes: if this throws, an earlier secret still matches.
  const std::string secret = random_hex(16);
  hash_ = sha256(secret);
  made_ = true;
  return secret;
}

bool TeacherSecret::matches(const std::string& candidate) const {
  // Before make() has run, hash_ stands for no secret.
  if (!made_) return false;
  const auto hash = sha256(candidate);
  return CRYPTO_memcmp(hash.data(), hash_.data(), hash.size()) == 0;
}

}  // namespace tw::classroom
