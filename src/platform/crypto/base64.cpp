/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Both encode overloads
 * share one helper, while decoding strips whitespace and checks the alphabet, length and padding
 * itself before OpenSSL sees the text.
 */
#include "platform/crypto/base64.hpp"

#include <openssl/evp.h>

namespace slots::base64 {

namespace {
std::string encodeRaw(const unsigned char* data, std::size_t size) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(written));
    return out;
}
}  // namespace

std::string encode(const std::vector<std::uint8_t>& bytes) { return encodeRaw(bytes.data(), bytes.size()); }

std::string encode(std::string_view bytes) {
    return encodeRaw(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok) return std::nullopt;
        clean.push_back(c);
    }
    // Counted after whitespace is removed, so line breaks don't upset the groups of four.
    if (clean.size() % 4 != 0) return std::nullopt;
    if (clean.empty()) return std::vector<std::uint8_t>{};
    // '=' may only close the text, at most twice.
    const auto firstPad = clean.find('=');
    // "QQ==" passes with its first pad at 2 of 4; "Q===" fails because the pad starts at 1, and
    // "QQ=A" because a letter follows it.
    if (firstPad != std::string::npos && (firstPad < clean.size() - 2 || clean.find_first_not_of('=', firstPad) != std::string::npos)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock keeps the zero bytes the padding stands for; drop them.
    if (clean.ends_with("==")) size -= 2;
    else if (clean.ends_with("=")) size -= 1;
    out.resize(size);
    return out;
}

}  // namespace slots::base64
