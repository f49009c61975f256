/*
 * Encrypts and decrypts byte strings with AES-128-ECB through OpenSSL, with a Base64 layer on top
 * for text. The encrypt and decrypt entry points share one routine that differs only by a
 * direction flag, so key checks and error handling are the same both ways. Text goes through the
 * cipher and then Base64 on the way out, and in reverse order on the way in. Failures come back as
 * a message in the result, with no bytes or text beside it.
 */
#include "platform/crypto/aes.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/base64.hpp"

namespace slots::aes {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Takes the oldest entry from OpenSSL's error queue for the message, then empties the queue so
// that a later failure can't report a leftover from this one.
std::string opensslError(std::string_view what) {
    std::string text(what);
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

Result run(bool encrypt, std::string_view key, std::span<const std::uint8_t> input) {
    if (key.size() != kKeySize) return {{}, "the key must be 16 bytes, not " + std::to_string(key.size())};
    // Padding adds 1 to 16 bytes, so even an empty plaintext encrypts to one full block. Plaintext
    // may have any length.
    if (!encrypt && (input.empty() || input.size() % kBlockSize != 0)) {
        return {{},
                "the ciphertext length " + std::to_string(input.size()) + " is not a whole number of blocks"};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return {{}, opensslError("cannot create a cipher context")};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
        return {{}, opensslError("cannot set up the cipher")};
    }
    // OpenSSL pads with PKCS#7 by default; say so, since the server depends on it.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    Result result;
    // Leaves room for the padding block: 16 bytes of plaintext become 32 of ciphertext, while 5
    // become 16 in a buffer of 21.
    result.bytes.resize(input.size() + kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), result.bytes.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return {{}, opensslError("cipher update failed")};
    }
    int last = 0;
    // Writes behind the bytes from the update. When decrypting, the update holds back the last
    // block until its padding is checked here, so a wrong key usually shows up at this call.
    if (EVP_CipherFinal_ex(ctx.get(), result.bytes.data() + written, &last) != 1) {
        return {{}, opensslError(encrypt ? "cipher final failed" : "bad padding")};
    }
    result.bytes.resize(static_cast<std::size_t>(written + last));
    return result;
}
}  // namespace

Result encryptEcb(std::string_view key, std::span<const std::uint8_t> plain) {
    return run(true, key, plain);
}

Result decryptEcb(std::string_view key, std::span<const std::uint8_t> cipher) {
    return run(false, key, cipher);
}

TextResult encryptToBase64(std::string_view key, std::string_view plain) {
    auto sealed = encryptEcb(key, plain);
    if (!sealed.ok()) return {{}, sealed.error};
    return {base64::encode(sealed.bytes), {}};
}

TextResult decryptFromBase64(std::string_view key, std::string_view base64Text) {
    const auto bytes = base64::decode(base64Text);
    if (!bytes) return {{}, "the text is not Base64"};
    auto opened = decryptEcb(key, *bytes);
    if (!opened.ok()) return {{}, opened.error};
    return {std::string(opened.bytes.begin(), opened.bytes.end()), {}};
}

}  // namespace slots::aes
