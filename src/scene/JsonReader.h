/*
 * Turns a JSON text into checked, typed values and words the error when something does not fit.
 * ReadTextFile fetches the text, Parse makes the tree, and the readers that take a key find it
 * through Member, then pass the value to a matching check such as FloatValue. The path strings
 * built by Join and Index play no part in the lookup; they only tell the error message where the
 * value stood. All outcomes meet in one error string owned by the caller, and an empty string
 * means no failure so far.
 */
#pragma once
// Reads the values of one scene-data file. The first problem is kept (with the file and the key's
// path) and every read after it is a no-op, so a parser can read on without testing each step and
// report exactly one line naming the file and the key.
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "scene/SceneData.h"

namespace authored {

// A data file's whole text; `name` is how the error line names the file.
inline bool ReadTextFile(const std::string& path, const std::string& name, std::string& text,
                         std::string& error) {
    // Binary mode keeps the bytes as they are on disk, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + std::strerror(errno) + ") at " + path;
        return false;
    }
    std::ostringstream s;
    // An empty file still returns true, with an empty text; Parse then refuses it as invalid JSON.
    s << in.rdbuf();
    text = s.str();
    return true;
}

class JsonReader {
public:
    JsonReader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

    // A reader made on a string that already holds an error counts as failed from the start, and
    // its Member returns nullptr at once.
    bool ok() const { return error_.empty(); }

    // The result is false even when an earlier error is kept, so a check can end in "return
    // Fail(...)".
    bool Fail(const std::string& path, const std::string& what) {
        if (ok())
            error_ = OneLine(file_ + ": \"" + path + "\" " + what);
        return false;
    }
    bool FailFile(const std::string& what) {
        if (ok())
            error_ = OneLine(file_ + ": " + what);
        return false;
    }

    // The message quotes keys and values from the file, which may hold line breaks or run to any
    // length; it goes to the log as one line of readable size all the same.
    static std::string OneLine(const std::string& message) {
        constexpr size_t kMaxBytes = 400;
        std::string out;
        for (size_t i = 0; i < message.size(); ++i) {
            // Unsigned, because a plain char may be negative for bytes from 0x80 up, and the test
            // below 0x20 would then turn accented letters into question marks.
            const auto c = static_cast<unsigned char>(message[i]);
            // The cut waits for a byte that starts a UTF-8 character, so none is split: if the
            // first byte of a two-byte letter is number 400, the second is still added. A message
            // of exactly 400 bytes gets no dots.
            if (out.size() >= kMaxBytes && (c & 0xC0) != 0x80) {
                out += "...";
                break;
            }
            if (c == '\n')
                out += "\\n";
            else if (c < 0x20 || c == 0x7F)
                out += '?';
            else
                out += static_cast<char>(c);
        }
        return out;
    }

    // The whole file: valid JSON with an object at the top. The library also throws out_of_range for
    // a number too large for a double (1E9999), so every one of its exceptions is caught here.
    bool Parse(std::string_view text, nlohmann::json& out) {
        try {
            out = nlohmann::json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::exception& e) {
            return FailFile(std::string("not valid JSON (") + e.what() + ")");
        }
        // By now out has been replaced, even if its top turns out to be an array, so use it only
        // after a true result.
        if (!out.is_object())
            return FailFile("must hold a JSON object at the top");
        return true;
    }

    // The member `key` of the object at `path`; nullptr (and the error) when it is not there.
    const nlohmann::json* Member(const nlohmann::json* object, const std::string& path, const char* key) {
        // Accepting a null object lets the result of one lookup go straight into the next. The
        // pointer returned leads into the parsed tree and is good only while that tree lives
        // unchanged.
        if (!ok() || !object)
            return nullptr;
        if (!object->is_object()) {
            Fail(path, std::string("must be an object, not ") + Describe(*object));
            return nullptr;
        }
        // A key whose value is null counts as present; the type check that follows refuses it with
        // "not null".
        const auto it = object->find(key);
        if (it == object->end()) {
            if (ok())
                error_ = file_ + ": missing key \"" + Join(path, key) + "\"";
            return nullptr;
        }
        return &*it;
    }

    const nlohmann::json* Array(const nlohmann::json* object, const std::string& path, const char* key,
                                size_t minSize = 0) {
        const nlohmann::json* a = Member(object, path, key);
        if (!a)
            return nullptr;
        const std::string p = Join(path, key);
        if (!a->is_array()) {
            Fail(p, std::string("must be an array, not ") + Describe(*a));
            return nullptr;
        }
        if (a->size() < minSize) {
            Fail(p, "must have at least " + std::to_string(minSize) + " entries (found " +
                        std::to_string(a->size()) + ")");
            return nullptr;
        }
        return a;
    }

    bool Float(const nlohmann::json* object, const std::string& path, const char* key, float& out) {
        const nlohmann::json* v = Member(object, path, key);
        return v && FloatValue(*v, Join(path, key), out);
    }
    bool FloatValue(const nlohmann::json& v, const std::string& path, float& out) {
        if (!v.is_number())
            return Fail(path, std::string("must be a number, not ") + Describe(v));
        // 1e39 fits a double but not a float, where it becomes infinity, which the next test
        // refuses. By then out has been overwritten.
        out = v.get<float>();
        if (!std::isfinite(out))
            return Fail(path, "is out of range");
        return true;
    }

    bool Int(const nlohmann::json* object, const std::string& path, const char* key, int& out) {
        const nlohmann::json* v = Member(object, path, key);
        return v && IntValue(*v, Join(path, key), out);
    }
    bool IntValue(const nlohmann::json& v, const std::string& path, int& out) {
        // 3.0 is refused too, since the library stores a number written with a decimal point as
        // floating point.
        if (!v.is_number_integer())
            return Fail(path, std::string("must be a whole number, not ") + Describe(v));
        // Read wide first, so that 3000000000 meets the range test before the cast could change
        // it. The limits of one billion either way fit a 32-bit int.
        const auto wide = v.get<long long>();
        if (wide < -1000000000LL || wide > 1000000000LL)
            return Fail(path, "is out of range");
        out = static_cast<int>(wide);
        return true;
    }

    bool Bool(const nlohmann::json& v, const std::string& path, bool& out) {
        if (!v.is_boolean())
            return Fail(path, std::string("must be true or false, not ") + Describe(v));
        out = v.get<bool>();
        return true;
    }

    bool String(const nlohmann::json* object, const std::string& path, const char* key, std::string& out) {
        const nlohmann::json* v = Member(object, path, key);
        return v && StringValue(*v, Join(path, key), out);
    }
    bool StringValue(const nlohmann::json& v, const std::string& path, std::string& out) {
        if (!v.is_string())
            return Fail(path, std::string("must be a text, not ") + Describe(v));
        out = v.get<std::string>();
        return true;
    }

    // A text that must not be empty (names, icons).
    bool Text(const nlohmann::json* object, const std::string& path, const char* key, std::string& out) {
        if (!String(object, path, key, out))
            return false;
        // Only zero length is refused; a text of spaces passes.
        if (out.empty())
            return Fail(Join(path, key), "must not be empty");
        return true;
    }

    bool Vec2(const nlohmann::json* object, const std::string& path, const char* key, engine::Vec2& out) {
        const nlohmann::json* v = Member(object, path, key);
        if (!v)
            return false;
        const std::string p = Join(path, key);
        // The array test is needed besides the size, because an object with two members also has
        // size 2.
        if (!v->is_array() || v->size() != 2)
            return Fail(p, std::string("must be an array of two numbers [x, y], not ") + Describe(*v));
        // x is read first, so a bad x leaves out.y untouched, while a bad y leaves the new x in
        // place.
        return FloatValue((*v)[0], p + "[0]", out.x) && FloatValue((*v)[1], p + "[1]", out.y);
    }

    // "#rrggbb" or "#rrggbbaa".
    bool Color(const nlohmann::json* object, const std::string& path, const char* key, engine::Color& out) {
        const nlohmann::json* v = Member(object, path, key);
        return v && ColorValue(*v, Join(path, key), out);
    }
    bool ColorValue(const nlohmann::json& v, const std::string& path, engine::Color& out) {
        if (!v.is_string())
            return Fail(path, std::string("must be a colour text like \"#ffc62e\", not ") + Describe(v));
        const std::string s = v.get<std::string>();
        // Length is tested before s[0], so an empty text never gets that far.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return Fail(path, "must be a colour like \"#ffc62e\" or \"#0a0a0a99\" (found \"" + s + "\")");
        std::array<float, 4> c{1, 1, 1, 1};
        // Seven characters give three rounds and nine give four, so without an alpha pair c[3]
        // stays 1. For "#ffc62e" the second pair is 12 * 16 + 6 = 198, and 198 / 255 is about
        // 0.776.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = Hex(s[1 + 2 * i]), lo = Hex(s[2 + 2 * i]);
            if (hi < 0 || lo < 0)
                return Fail(path, "must be a colour like \"#ffc62e\" (found \"" + s + "\")");
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    // Both sides of the size must be above zero; the offset may have either sign.
    bool Box(const nlohmann::json* object, const std::string& path, const char* key, BoxData& out) {
        const nlohmann::json* b = Member(object, path, key);
        const std::string p = Join(path, key);
        return b && Vec2(b, p, "size", out.size) && Vec2(b, p, "offset", out.offset) &&
               Positive(p + ".size", out.size.x) && Positive(p + ".size", out.size.y);
    }

    bool Positive(const std::string& path, float v) {
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(v > 0))
            return Fail(path, "must be greater than 0 (found " + Number(v) + ")");
        return true;
    }
    // Prices: 0 is a gift, a negative price would pay the player for buying.
    bool NotNegative(const std::string& path, float v) {
        if (!(v >= 0))
            return Fail(path, "must not be negative (found " + Number(v) + ")");
        return true;
    }
    bool AtLeast(const std::string& path, int v, int least) {
        if (v < least)
            return Fail(path,
                        "must be at least " + std::to_string(least) + " (found " + std::to_string(v) + ")");
        return true;
    }

    static std::string Join(const std::string& path, const char* key) {
        // The top object has an empty path, so its keys get no leading dot: "size" there,
        // "door.size" further down.
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    static int Hex(char ch) {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    }
    // The shortest decimal that reads back as the same float: 0.1, not 0.10000000149.
    static std::string Number(float v) {
        char buf[32];
        // to_chars writes no terminating zero, so the string is built from the range up to
        // res.ptr.
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, res.ptr);
    }
    static std::string Describe(const nlohmann::json& v) {
        if (v.is_string())
            return "the text \"" + v.get<std::string>() + "\"";
        // Floats come first because is_number is true for them as well. After null, only arrays
        // and objects remain for a value parsed from text.
        if (v.is_number_float())
            return "the number " + v.dump();
        if (v.is_number())
            return "the whole number " + v.dump();
        if (v.is_boolean())
            return v.get<bool>() ? "true" : "false";
        if (v.is_null())
            return "null";
        return std::string("an ") + (v.is_array() ? "array" : "object");
    }

private:
    std::string file_;
    // Belongs to the caller and must outlive the reader.
    std::string& error_;
};

}  // namespace authored
