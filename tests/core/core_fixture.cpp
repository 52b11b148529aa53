#include "tests/core/core_fixture.hpp"

#include <fstream>
#include <sstream>

namespace core_test {

namespace {
std::string read_shipped(const char* relative) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

const std::string& host_template() {
    static const std::string text = read_shipped("content/resources/SingletonBehaviourManager.json");
    return text;
}

}  // namespace core_test
