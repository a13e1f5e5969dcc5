// Names the content gives and the game compares every frame (an object's layer): each distinct
// text is stored once when it is first met, and a name is its number, so comparing two names is
// comparing two integers. Names are made on the game thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl {

class InternedName {
public:
    InternedName() : InternedName(std::string_view{}) {}
    InternedName(std::string_view text) : id_(Intern(text)) {}
    InternedName(const std::string& text) : InternedName(std::string_view(text)) {}
    InternedName(const char* text) : InternedName(std::string_view(text)) {}

    uint32_t Id() const { return id_; }
    const std::string& Str() const { return Text(id_); }
    operator const std::string&() const { return Str(); }
    operator std::string_view() const { return Str(); }
    bool empty() const { return Str().empty(); }

    friend bool operator==(const InternedName& a, const InternedName& b) { return a.id_ == b.id_; }
    friend bool operator==(const InternedName& a, std::string_view b) { return a.Str() == b; }
    friend bool operator==(const InternedName& a, const char* b) { return a.Str() == b; }
    friend bool operator==(const InternedName& a, const std::string& b) { return a.Str() == b; }
    friend std::string operator+(const InternedName& a, std::string_view b) { return a.Str() + std::string(b); }
    friend std::string operator+(const InternedName& a, const char* b) { return a.Str() + b; }
    friend std::string operator+(const InternedName& a, const std::string& b) { return a.Str() + b; }
    friend std::string operator+(const char* a, const InternedName& b) { return a + b.Str(); }
    friend std::string operator+(const std::string& a, const InternedName& b) { return a + b.Str(); }

private:
    static uint32_t Intern(std::string_view text);
    static const std::string& Text(uint32_t id);

    uint32_t id_;
};

}  // namespace hl
