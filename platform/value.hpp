#pragma once
// A value that a grid cell or a saved map entry holds: a number or a text. An absent value
// ("undefined", neither 0 nor 1) is a std::optional<value> that holds nothing.
#include <type_traits>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class value {
public:
    value() : v_(0.0) {}
    template <class N>
        requires std::is_arithmetic_v<N>
    value(N n) : v_(static_cast<double>(n)) {}
    value(std::string s) : v_(std::move(s)) {}
    value(const char* s) : v_(std::string(s)) {}

    bool is_number() const { return std::holds_alternative<double>(v_); }
    bool is_text() const { return std::holds_alternative<std::string>(v_); }
    // The number; a text reads as 0.
    double number() const;
    // The text; a number reads as "".
    const std::string& text() const;

    bool operator==(const value&) const = default;

private:
    std::variant<double, std::string> v_;
};

// A number is a JSON number, a text a JSON string.
void to_json(nlohmann::json& j, const value& v);
void from_json(const nlohmann::json& j, value& v);

}  // namespace platform
