/*
 * Reads a number-or-text value, with a neutral answer for the other kind, and maps it to and from
 * JSON by kind.
 */
#include "platform/value.hpp"

#include <nlohmann/json.hpp>

namespace platform {

double value::number() const {
    const double* const n = std::get_if<double>(&v_);
    return n ? *n : 0.0;
}

const std::string& value::text() const {
    // Static, so the reference returned for a number outlives the call.
    static const std::string none;
    const std::string* const s = std::get_if<std::string>(&v_);
    return s ? *s : none;
}

void to_json(nlohmann::json& j, const value& v) {
    if (v.is_number())
        j = v.number();
    else
        j = v.text();
}

void from_json(const nlohmann::json& j, value& v) {
    if (j.is_string())
        v = j.get<std::string>();
    else
        v = j.get<double>();  // numbers and booleans; anything else throws a type error
}

}  // namespace platform
