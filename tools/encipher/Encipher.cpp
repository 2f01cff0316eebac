// Enciphers a file for the module: CAST-256, ECB, zero padding to whole blocks.
// Usage: sorvane-encipher [--key HEX32] IN OUT   (without --key, the built-in default key)
#include "tools/encipher/Cast256Encipher.h"
#include "uidesc/DescriptionKeys.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// Returns 0 on success, 1 when a file cannot be read or written, and 2 for a bad key or wrong
// arguments.
int main(int argc, char** argv) {
    Cast256Key128 key = kDefaultKey;
    int arg = 1;
    // The test needs an argument after --key before it reads one. Moving arg by 2 afterwards lets
    // the code below find IN and OUT in the same way with or without a key.
    if (argc > arg + 1 && std::strcmp(argv[arg], "--key") == 0) {
        const auto parsed = parseKeyHex(argv[arg + 1]);
        if (!parsed) {
            std::fprintf(stderr, "sorvane-encipher: the key must be 32 hex digits\n");
            return 2;
        }
        key = *parsed;
        arg += 2;
    }
    // Exactly two arguments must remain: argc is 3 without a key and 5 with one.
    if (argc != arg + 2) {
        std::fprintf(stderr, "usage: %s [--key HEX32] IN OUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[arg], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sorvane-encipher: cannot read %s\n", argv[arg]);
        return 1;
    }
    const std::vector<std::uint8_t> text{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> cipher = encipherEcb(text, key.data());
    std::ofstream out(argv[arg + 1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(cipher.data()),
              static_cast<std::streamsize>(cipher.size()));
    // One check covers both steps, since a stream that failed to open stays failed through the
    // write.
    if (!out) {
        std::fprintf(stderr, "sorvane-encipher: cannot write %s\n", argv[arg + 1]);
        return 1;
    }
    return 0;
}
