// qsconv_pack DESCRIPTION.json OUT.bytes: writes one converted pack from its JSON description
// (scripts/packs/ holds those of the shipped packs; `make packs` runs this over all of them).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "assets/qs_conv_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qsconv_pack DESCRIPTION.json OUT.bytes\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "qsconv_pack: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto pack = qs::PackFromDescription(text.str(), error);
    if (!pack) {
        std::cerr << "qsconv_pack: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(pack->data(), std::streamsize(pack->size()));
    if (!out) {
        std::cerr << "qsconv_pack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
