#include "engine/json_text.h"

#include <algorithm>

namespace engine {

Json ParseJsonText(std::string_view text, const std::string& fileName) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        size_t stop = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The library's own text leads with its idea of the place; ours replaces it.
        std::string why = e.what();
        if (size_t col = why.find("column "); col != std::string::npos)
            if (size_t colon = why.find(": ", col); colon != std::string::npos) why = why.substr(colon + 2);
        throw LoadError(fileName + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": malformed JSON: " + why);
    } catch (const Json::exception&) {
        // A number too large for a double: the parser gives no place for it.
        throw LoadError(fileName + ": malformed JSON: a number is out of range");
    }
}

}  // namespace engine
