/*
 * Both directions copy the input into a string and run nettle's CBC over it in place; Encrypt adds
 * the padding before that pass, Decrypt checks and strips it after. A Cipher object built per call
 * holds the key schedule and chaining block, so calls share no state.
 */
#include "engine/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cassert>
#include <cstring>

namespace tp {
namespace {

struct Cipher {
  des_ctx ctx;
  uint8_t iv[DES_BLOCK_SIZE];
  Cipher(std::string_view key8, std::string_view iv8) {
    assert(key8.size() == DES_KEY_SIZE && "DES key must be 8 bytes");
    assert(iv8.size() == DES_BLOCK_SIZE && "DES vector must be 8 bytes");
    // A weak key still yields a usable schedule; the level key is a build setting, not ours to refuse.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key8.data()));
    // A private copy is needed because nettle overwrites the vector with the last ciphertext block
    // as it goes.
    std::memcpy(iv, iv8.data(), DES_BLOCK_SIZE);
  }
  ~Cipher() {
    // Leave no key schedule behind on the stack.
    std::memset(&ctx, 0, sizeof ctx);
  }
};

void EncryptBlocks(const void* ctx, size_t n, uint8_t* dst, const uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), n, dst, src);
}
void DecryptBlocks(const void* ctx, size_t n, uint8_t* dst, const uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), n, dst, src);
}

}  // namespace

std::string DesCbc::Encrypt(std::string_view plain, std::string_view key8, std::string_view iv8) {
  Cipher c(key8, iv8);
  // The pad is 1 to 8, never 0: 13 bytes get 3 and become 16, while 16 bytes get 8 and become 24.
  const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
  std::string buf(plain);
  buf.append(pad, static_cast<char>(pad));
  auto* p = reinterpret_cast<uint8_t*>(buf.data());
  cbc_encrypt(&c.ctx, EncryptBlocks, DES_BLOCK_SIZE, c.iv, buf.size(), p, p);
  return buf;
}

std::string DesCbc::Decrypt(std::string_view cipher, std::string_view key8, std::string_view iv8) {
  if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
    throw Error("ciphertext length " + std::to_string(cipher.size()) + " is not a positive multiple of 8");
  Cipher c(key8, iv8);
  std::string buf(cipher);
  auto* p = reinterpret_cast<uint8_t*>(buf.data());
  cbc_decrypt(&c.ctx, DecryptBlocks, DES_BLOCK_SIZE, c.iv, buf.size(), p, p);
  const uint8_t pad = p[buf.size() - 1];
  // The range test comes first so that the loop, reading pad bytes backwards, stays inside the
  // final block.
  bool ok = pad >= 1 && pad <= DES_BLOCK_SIZE;
  for (size_t i = 0; ok && i < pad; ++i) ok = p[buf.size() - 1 - i] == pad;
  if (!ok) throw Error("wrong padding (wrong key or vector, or damaged ciphertext)");
  buf.resize(buf.size() - pad);
  return buf;
}

}  // namespace tp
