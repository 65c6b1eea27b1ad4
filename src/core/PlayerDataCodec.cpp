/*
 * Turns a PlayerData record into the bytes of the save file and back. EncodePlayerData adds up the
 * exact size first, then writes the header, the library, the class with its member values and last
 * the arrays. DecodePlayerData walks the records once and notes where strings and arrays lie; it
 * links them to members only at the end record, because a member may refer to an object defined
 * further on. The outcome is a record, an error with a byte offset, or an empty result when the
 * root is not a PlayerData. Both directions take names, order and types from kMembers.
 */
#include "core/PlayerDataCodec.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace {

// Record types of the format.
enum RecordType : uint8_t {
    kSerializedStreamHeader = 0,
    // Neither written nor accepted: it reaches the default case of Run and is reported as
    // unexpected.
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    // Valid only as the value of a member; between records Run reports it as unexpected.
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Member kinds (binary types) and primitive types used by PlayerData.
enum BinaryType : uint8_t { kPrimitive = 0, kString = 1, kPrimitiveArray = 7 };
// These codes serve two purposes: the type of a primitive member and the element type of an array.
// kInt32 thus describes playerEnergy as well as the elements of ItemCount.
enum PrimitiveType : uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };

struct MemberInfo {
    std::string_view name;
    uint8_t binaryType;
    uint8_t primitiveType;  // for kPrimitive and kPrimitiveArray members only
};

constexpr std::string_view kClassName = "PlayerData";
constexpr size_t kMemberCount = 9;
// The member table in file order. The file holds it as three runs, not as nine rows: nine names,
// nine binary types, then the primitive types of the eight members that are not strings. ReadClass
// accepts exactly this table.
constexpr std::array<MemberInfo, kMemberCount> kMembers = {{
    {"ItemIndexses", kPrimitiveArray, kInt32},
    {"ItemCount", kPrimitiveArray, kInt32},
    {"lockLevels", kPrimitiveArray, kBoolean},
    {"playerMoney", kPrimitive, kSingle},
    {"playerEnergy", kPrimitive, kInt32},
    {"currLevel", kPrimitive, kInt32},
    {"lastTimePlayed", kString, 0},
    {"tries", kPrimitive, kInt32},
    {"timeRemain", kPrimitive, kInt32},
}};
// Positions in kMembers, used to pick a slot or a field of the record. They must follow the order
// of the table, or a value would land in the wrong field.
enum MemberIndex : size_t {
    kItemIndexses = 0,
    kItemCount = 1,
    kLockLevels = 2,
    kPlayerMoney = 3,
    kPlayerEnergy = 4,
    kCurrLevel = 5,
    kLastTimePlayed = 6,
    kTries = 7,
    kTimeRemain = 8,
};

// The ids the encoder gives out. The decoder does not insist on them: it takes the root id from
// the header and the library id from the class record.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstFreeId = 3;

// Bytes needed for a length in groups of 7 bits, at least one even for length 0. 127 takes one
// byte and 128 takes two. It must agree with the loop in Writer::String, since the buffer is sized
// from it.
size_t LengthPrefixSize(size_t length) {
    size_t bytes = 1;
    for (; length >= 0x80; length >>= 7)
        ++bytes;
    return bytes;
}

size_t StringSize(std::string_view text) {
    return LengthPrefixSize(text.size()) + text.size();
}

// Writes into a buffer that has been sized exactly beforehand.
class Writer {
public:
    // No method checks for room: the buffer must hold everything that is written, which the size
    // sum in EncodePlayerData provides.
    explicit Writer(uint8_t* out) : out_(out) {}

    void U8(uint8_t value) { *out_++ = value; }

    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }

    // Lowest byte first, whatever the byte order of the machine: 300 becomes 2C 01 00 00.
    void U32(uint32_t value) {
        out_[0] = static_cast<uint8_t>(value);
        out_[1] = static_cast<uint8_t>(value >> 8);
        out_[2] = static_cast<uint8_t>(value >> 16);
        out_[3] = static_cast<uint8_t>(value >> 24);
        out_ += 4;
    }

    // The bits as they are: money must come back exactly, NaN payloads included.
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }

    void String(std::string_view text) {
        // Each byte carries 7 bits, the low group first, and its top bit says that another
        // follows. A length of 300 gives AC 02: the low seven bits are 2C, plus 80 for "more", and
        // the remaining 300 >> 7 is 2.
        size_t length = text.size();
        for (; length >= 0x80; length >>= 7)
            U8(static_cast<uint8_t>(length | 0x80));
        U8(static_cast<uint8_t>(length));
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.empty())
            std::memcpy(out_, text.data(), text.size());
        out_ += text.size();
    }

    // Lets the encoder compare the bytes written with the size it worked out.
    const uint8_t* Position() const { return out_; }

private:
    uint8_t* out_;
};

// Counterpart of Writer::U32. The caller has checked that four bytes are there. Each byte is
// widened to unsigned before the shift, so that a high top byte does not overflow a signed int.
int32_t LoadI32(const uint8_t* in) {
    return static_cast<int32_t>(static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                                static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24);
}

// Copies the bits instead of converting the number, so a float survives saving and loading
// unchanged.
float LoadF32(const uint8_t* in) {
    const auto bits = static_cast<uint32_t>(LoadI32(in));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Bytes per element of an array of primitives; 0 where the element has no
// fixed size (Char and Decimal) or cannot be an array element at all.
size_t ElementSize(uint8_t primitiveType) {
    // More types are sized here than PlayerData uses, so that an array no member refers to can be
    // stepped over. A 0 must be rejected before use, as ReadPrimitiveArray divides by the result.
    switch (primitiveType) {
        case 1:   // Boolean
        case 2:   // Byte
        case 10:  // SByte
            return 1;
        case 7:   // Int16
        case 14:  // UInt16
            return 2;
        case 8:   // Int32
        case 11:  // Single
        case 15:  // UInt32
            return 4;
        case 6:   // Double
        case 9:   // Int64
        case 12:  // TimeSpan
        case 13:  // DateTime
        case 16:  // UInt64
            return 8;
        default:
            return 0;
    }
}

enum class ObjectKind : uint8_t { PlayerData, String, PrimitiveArray };

// An object defined somewhere in the stream. Contents stay in the input until
// a member of the root turns out to use them.
struct ObjectDef {
    // Ids need not be in order or unique while the stream is read; Finish sorts them and rejects
    // duplicates.
    int32_t id;
    ObjectKind kind;
    // Strings and the class carry 0 here, and Resolve compares this field for strings too.
    uint8_t elementType;  // arrays only
    size_t offset;        // of the record, for error reports
    // For the class itself this and count are 0, because its values go straight into record_.
    size_t dataPos;       // first byte of the text or of the elements
    size_t count;         // bytes of the text, elements of the array
};

struct LibraryDef {
    int32_t id;
    size_t offset;
};

// What a reference-typed member of the root holds: a null, or an object id.
struct MemberSlot {
    // A separate flag marks the null, so that every id, 0 included, can be a real reference. A
    // slot nobody fills stays null.
    bool isReference = false;
    int32_t id = 0;
    size_t offset = 0;  // of the record that gave the value
};

// A list that lives on the stack while it is short. A save holds a handful of
// objects and one library; only a hostile file needs the heap.
template <typename T, size_t N>
class ShortList {
public:
    // The first N values go into the array. The push after that copies them all to the vector, and
    // from then on only the vector is used. With N = 4, the fifth library moves the first four
    // along, keeping the elements contiguous for sorting and searching.
    void push_back(const T& value) {
        if (size_ < N) {
            inline_[size_] = value;
        } else {
            if (size_ == N)
                spill_.assign(inline_.begin(), inline_.end());
            spill_.push_back(value);
        }
        ++size_;
    }
    size_t size() const { return size_; }
    // The storage in use follows from the size alone, so pointers and iterators must not be kept
    // across a push_back, which may switch storage or make the vector grow.
    T* begin() { return size_ <= N ? inline_.data() : spill_.data(); }
    T* end() { return begin() + size_; }
    const T* begin() const { return size_ <= N ? inline_.data() : spill_.data(); }
    const T* end() const { return begin() + size_; }
    T& operator[](size_t i) { return begin()[i]; }
    // Needs at least one element.
    T& back() { return begin()[size_ - 1]; }

private:
    std::array<T, N> inline_;
    std::vector<T> spill_;
    size_t size_ = 0;
};

// Equal ids end up side by side with the later definition second. A duplicate is then found by
// comparing neighbours, and the error points at the repeated definition rather than the first one.
template <typename Def>
bool ByIdThenOffset(const Def& a, const Def& b) {
    return a.id != b.id ? a.id < b.id : a.offset < b.offset;
}

// Reads the stream once from front to back. The reading helpers return false after storing the
// reason in error_, so callers just pass the failure up and Run turns it into the result. The
// input must stay alive while Run works, as positions and views refer to it; the finished record
// holds copies. One Parser serves one Run, since its state is never reset.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

    // Handles the records between the header and the end record. The values of the class are
    // consumed inside ReadClass, so this loop sees only what stands before and after them. An
    // empty result means "not a PlayerData", which is different from a damaged one.
    DecodeResult Run() {
        if (!ReadHeader())
            return Failed();
        bool haveClass = false;
        for (;;) {
            // The position of the type byte, kept because errors and definitions refer to the
            // start of the record.
            const size_t at = pos_;
            uint8_t type;
            if (!ReadU8(type))
                return Failed();
            switch (type) {
                case kBinaryLibrary:
                    if (!ReadLibrary(at))
                        return Failed();
                    break;
                case kBinaryObjectString:
                    if (!ReadStringObject(at))
                        return Failed();
                    break;
                case kArraySinglePrimitive:
                    if (!ReadPrimitiveArray(at))
                        return Failed();
                    break;
                // The only way to a decoded record: input that stops before this byte fails in
                // ReadU8.
                case kMessageEnd:
                    return Finish(haveClass);
                case kClassWithMembersAndTypes: {
                    // Tested before the name is read, so a second class is an error whatever it is
                    // called.
                    if (haveClass)
                        return FailWith(at, "a second class record");
                    const ClassStep step = ReadClass(at);
                    if (step == ClassStep::Failed)
                        return Failed();
                    // Another class ends the reading at once with an empty result, and the rest of
                    // the input is not looked at.
                    if (step == ClassStep::Foreign)
                        return {};
                    haveClass = true;
                    break;
                }
                case kObjectNull:
                case kObjectNullMultiple256:
                case kObjectNullMultiple:
                    // Before any class, a null can only be the root itself.
                    if (!haveClass)
                        return {};
                    return FailWith(at, "a null record outside any object");
                // Only the id and the name are read, just enough to tell a PlayerData, which is an
                // error, from a foreign class, which gives the empty result.
                case kClassWithMembers: {
                    if (haveClass)
                        return Unexpected(at, type);
                    int32_t id;
                    std::string_view name;
                    if (!ReadI32(id) || !ReadString(name))
                        return Failed();
                    // Without member types the values cannot be told apart safely.
                    if (name == kClassName)
                        return FailWith(at, "PlayerData written without member types");
                    return {};
                }
                case kSystemClassWithMembers:
                case kSystemClassWithMembersAndTypes:
                case kBinaryArray:
                case kArraySingleObject:
                case kArraySingleString:
                    // The root is of another type; nothing of ours can follow.
                    if (!haveClass)
                        return {};
                    return Unexpected(at, type);
                default:
                    return Unexpected(at, type);
            }
        }
    }

private:
    // Three outcomes are needed because a foreign class is not a failure and leaves no error
    // behind.
    enum class ClassStep { Ours, Foreign, Failed };

    // pos_ never passes the end of the input, as every step forward is checked first; the
    // subtraction therefore cannot wrap around.
    size_t Remaining() const { return in_.size() - pos_; }

    // Returns false in every case, so a reader can record the reason and leave in one statement.
    bool Fail(size_t offset, std::string reason) {
        error_ = DecodeError{offset, std::move(reason)};
        return false;
    }

    // Checks without moving on. The reported offset is where the value would have started.
    bool Need(size_t bytes) { return Remaining() >= bytes || Fail(pos_, "unexpected end of data"); }

    DecodeResult Failed() { return DecodeResult{std::nullopt, std::move(error_)}; }

    DecodeResult FailWith(size_t offset, std::string reason) {
        Fail(offset, std::move(reason));
        return Failed();
    }

    DecodeResult Unexpected(size_t at, uint8_t type) {
        return FailWith(at, "unexpected record type " + std::to_string(type));
    }

    bool ReadU8(uint8_t& value) {
        if (!Need(1))
            return false;
        value = in_[pos_++];
        return true;
    }

    // On failure neither value nor pos_ is changed.
    bool ReadI32(int32_t& value) {
        if (!Need(4))
            return false;
        value = LoadI32(in_.data() + pos_);
        pos_ += 4;
        return true;
    }

    // A length-prefixed string: the byte count in 7-bit groups, low group
    // first, at most five bytes and at most 2^31 - 1; then the bytes.
    bool ReadString(std::string_view& text) {
        // Errors about the length point here, at its first byte, not at the byte where the problem
        // showed.
        const size_t at = pos_;
        uint32_t length = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t byte;
            if (!ReadU8(byte))
                return false;
            // Four groups fill 28 bits, which leaves three for the fifth byte: 7 << 28 plus the
            // lower bits gives 2^31 - 1. The test also refuses a fifth byte that announces a
            // sixth.
            if (i == 4 && byte > 0x07)
                return Fail(at, "string length prefix out of range");
            length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0)
                break;
        }
        // Checked before the view is made, so that text never reaches past the input.
        if (length > Remaining()) {
            return Fail(at, "string of " + std::to_string(length) + " bytes runs past the end of data");
        }
        // A view into the input, not a copy.
        text = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // Expects 17 bytes: the type, the root id, the header id and the two version numbers. The
    // header id is read to get past it but not checked; the version has to be 1.0.
    bool ReadHeader() {
        uint8_t type;
        if (!ReadU8(type))
            return false;
        if (type != kSerializedStreamHeader) {
            return Fail(0, "not a serialization header (record type " + std::to_string(type) + ")");
        }
        int32_t headerId, major, minor;
        if (!ReadI32(rootId_) || !ReadI32(headerId))
            return false;
        const size_t versionAt = pos_;
        if (!ReadI32(major) || !ReadI32(minor))
            return false;
        if (major != 1 || minor != 0) {
            return Fail(versionAt,
                        "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        return true;
    }

    // Only the id and the position are kept. The name is read to get past it, so a save made with
    // any library name can be loaded.
    bool ReadLibrary(size_t at) {
        int32_t id;
        std::string_view name;
        if (!ReadI32(id) || !ReadString(name))
            return false;
        libraries_.push_back({id, at});
        return true;
    }

    // Called both for strings between records and for one written in place as a member's value.
    bool ReadStringObject(size_t at) {
        int32_t id;
        std::string_view text;
        if (!ReadI32(id) || !ReadString(text))
            return false;
        // The view is turned back into an offset from the start of the input, the form in which
        // arrays are stored too.
        objects_.push_back({id, ObjectKind::String, 0, at,
                            static_cast<size_t>(text.data() - reinterpret_cast<const char*>(in_.data())),
                            text.size()});
        return true;
    }

    bool ReadPrimitiveArray(size_t at) {
        int32_t id, length;
        uint8_t elementType;
        if (!ReadI32(id))
            return false;
        const size_t lengthAt = pos_;
        if (!ReadI32(length))
            return false;
        // Must come before the cast to size_t, which would turn -1 into a huge count.
        if (length < 0)
            return Fail(lengthAt, "negative array length");
        const size_t typeAt = pos_;
        if (!ReadU8(elementType))
            return false;
        const size_t elementSize = ElementSize(elementType);
        if (elementSize == 0) {
            return Fail(typeAt, "unsupported array element type " + std::to_string(elementType));
        }
        const auto count = static_cast<size_t>(length);
        // Dividing what is left avoids the overflow that count * elementSize could have. With 10
        // bytes left and 4-byte elements, 10 / 4 allows two, so a count of 3 is refused. Nothing
        // is allocated for the count until Finish, after this test.
        if (count > Remaining() / elementSize) {
            return Fail(lengthAt,
                        "array of " + std::to_string(count) + " elements runs past the end of data");
        }
        // Every byte is looked at now, so the conversion in Finish loses nothing: a flag stands
        // for exactly the byte that was read.
        if (elementType == kBoolean) {
            for (size_t i = 0; i < count; ++i) {
                if (in_[pos_ + i] > 1)
                    return Fail(pos_ + i, "boolean element other than 0 or 1");
            }
        }
        // Arrays of any sized type are noted. One of the wrong type is an error only if a member
        // refers to it, which Resolve finds out.
        objects_.push_back({id, ObjectKind::PrimitiveArray, elementType, at, pos_, count});
        pos_ += count * elementSize;
        return true;
    }

    // Checks the class description against kMembers step by step, then reads the values that
    // follow it directly. The order of the steps is the layout of the record. A different name is
    // settled before anything else is examined, so a foreign class is not blamed for its members.
    ClassStep ReadClass(size_t at) {
        int32_t id, memberCount;
        std::string_view name;
        if (!ReadI32(id) || !ReadString(name))
            return ClassStep::Failed;
        if (name != kClassName)
            return ClassStep::Foreign;

        const size_t countAt = pos_;
        if (!ReadI32(memberCount))
            return ClassStep::Failed;
        // The count is checked first because the three loops below each expect the table's own
        // number of entries.
        if (memberCount != static_cast<int32_t>(kMemberCount)) {
            Fail(countAt, "PlayerData with " + std::to_string(memberCount) + " members instead of 9");
            return ClassStep::Failed;
        }
        for (const MemberInfo& member : kMembers) {
            const size_t nameAt = pos_;
            std::string_view memberName;
            if (!ReadString(memberName))
                return ClassStep::Failed;
            if (memberName != member.name) {
                Fail(nameAt, "member name other than " + std::string(member.name));
                return ClassStep::Failed;
            }
        }
        for (const MemberInfo& member : kMembers) {
            const size_t typeAt = pos_;
            uint8_t binaryType;
            if (!ReadU8(binaryType))
                return ClassStep::Failed;
            if (binaryType != member.binaryType) {
                Fail(typeAt,
                     "wrong binary type " + std::to_string(binaryType) + " for " + std::string(member.name));
                return ClassStep::Failed;
            }
        }
        // A string has no entry in this run. Reading one for it would shift everything after it by
        // a byte.
        for (const MemberInfo& member : kMembers) {
            if (member.binaryType == kString)
                continue;
            const size_t typeAt = pos_;
            uint8_t primitiveType;
            if (!ReadU8(primitiveType))
                return ClassStep::Failed;
            if (primitiveType != member.primitiveType) {
                Fail(typeAt, "wrong primitive type " + std::to_string(primitiveType) + " for " +
                                 std::string(member.name));
                return ClassStep::Failed;
            }
        }
        // Finish needs this position to tell a library defined before the class from one that
        // appears later.
        classLibraryAt_ = pos_;
        if (!ReadI32(classLibraryId_))
            return ClassStep::Failed;
        // The object list is sorted only in Finish, so the class may be added before any strings
        // found among its values.
        objects_.push_back({id, ObjectKind::PlayerData, 0, at, 0, 0});
        return ReadMemberValues() ? ClassStep::Ours : ClassStep::Failed;
    }

    // Walks the members in table order. Primitive values are stored at once, while strings and
    // arrays only fill a slot, as the object may still lie ahead in the stream.
    bool ReadMemberValues() {
        for (size_t m = 0; m < kMemberCount; ++m) {
            const MemberInfo& member = kMembers[m];
            if (member.binaryType == kPrimitive) {
                // Every primitive in kMembers is four bytes long, so one check covers them all. A
                // member of another width would need its own.
                if (!Need(4))
                    return false;
                const uint8_t* value = in_.data() + pos_;
                pos_ += 4;
                switch (m) {
                    case kPlayerMoney:
                        record_.playerMoney = LoadF32(value);
                        break;
                    case kPlayerEnergy:
                        record_.playerEnergy = LoadI32(value);
                        break;
                    case kCurrLevel:
                        record_.currLevel = LoadI32(value);
                        break;
                    case kTries:
                        record_.tries = LoadI32(value);
                        break;
                    case kTimeRemain:
                        record_.timeRemain = LoadI32(value);
                        break;
                    default:
                        break;
                }
                continue;
            }

            // A library record may stand in front of a member's value. Any number of them is taken
            // in here, and at is set anew each time so that it ends up at the record that gives
            // the value.
            size_t at;
            uint8_t type;
            for (;;) {
                at = pos_;
                if (!ReadU8(type))
                    return false;
                if (type != kBinaryLibrary)
                    break;
                if (!ReadLibrary(at))
                    return false;
            }
            switch (type) {
                case kMemberReference: {
                    int32_t id;
                    if (!ReadI32(id))
                        return false;
                    // The id is not looked up yet: the encoder writes the arrays after the class,
                    // so at this point they have not been read.
                    slots_[m] = {true, id, at};
                    break;
                }
                // Nothing to store, since the slot already means null.
                case kObjectNull:
                    break;
                case kObjectNullMultiple256:
                case kObjectNullMultiple: {
                    const size_t countAt = pos_;
                    int32_t count;
                    if (type == kObjectNullMultiple256) {
                        uint8_t small;
                        if (!ReadU8(small))
                            return false;
                        // The short form holds its count in one byte, the long form in four; both
                        // continue with the same checks.
                        count = small;
                    } else if (!ReadI32(count)) {
                        return false;
                    }
                    // The nulls stand for this member and the ones after it; a
                    // primitive member has no record to stand for.
                    size_t run = 0;
                    // Starting at ItemIndexses the run is 3, as playerMoney ends it. Starting at
                    // lastTimePlayed it is 1.
                    while (m + run < kMemberCount && kMembers[m + run].binaryType != kPrimitive)
                        ++run;
                    if (count < 1 || static_cast<size_t>(count) > run) {
                        return Fail(countAt, std::to_string(count) + " nulls do not fit the members from " +
                                                 std::string(member.name));
                    }
                    // The loop adds the last step itself. Two nulls at member 0 make m 1 here and
                    // 2 on the next round, so lockLevels is read next.
                    m += static_cast<size_t>(count) - 1;
                    break;
                }
                case kBinaryObjectString:
                    // Text in place is allowed for the string member only. For an array member it
                    // falls through to the error.
                    if (member.binaryType == kString) {
                        if (!ReadStringObject(at))
                            return false;
                        // The string just added is the last object, so its id is at hand and is
                        // resolved later like any other reference.
                        slots_[m] = {true, objects_.back().id, at};
                        break;
                    }
                    [[fallthrough]];
                default:
                    return Fail(at, "unexpected record type " + std::to_string(type) + " for " +
                                        std::string(member.name));
            }
        }
        return true;
    }

    // A binary search that needs objects_ sorted by id, so it may be used only after the sort in
    // Finish. The result points into the list and is null when the id is not there.
    const ObjectDef* FindObject(int32_t id) const {
        const auto it = std::lower_bound(objects_.begin(), objects_.end(), id,
                                         [](const ObjectDef& def, int32_t key) { return def.id < key; });
        return it != objects_.end() && it->id == id ? &*it : nullptr;
    }

    // The object a reference-typed member names, if it has the type the member
    // needs. Returns false after recording the error.
    bool Resolve(size_t m, uint8_t elementType, ObjectKind kind, const ObjectDef*& def) {
        // A null member is a success with def left null, and Finish then leaves the field absent.
        // Only a reference that leads nowhere or to the wrong type is an error.
        def = nullptr;
        const MemberSlot& slot = slots_[m];
        if (!slot.isReference)
            return true;
        def = FindObject(slot.id);
        if (def == nullptr) {
            return Fail(slot.offset, "object " + std::to_string(slot.id) + " is not in the data");
        }
        // For the string, elementType is 0 on both sides. Two members may name the same array, as
        // each gets a copy of its own.
        if (def->kind != kind || def->elementType != elementType) {
            return Fail(slot.offset, std::string(kMembers[m].name) + " refers to object " +
                                         std::to_string(slot.id) + " of another type");
        }
        return true;
    }

    // Runs once the end record has been read. Duplicate ids are ruled out before any lookup, since
    // a search would otherwise settle on one of them silently. The record is handed over only when
    // every check has passed, so a failure never returns half of it.
    DecodeResult Finish(bool haveClass) {
        // The end record must be the last byte of the input.
        if (pos_ != in_.size())
            return FailWith(pos_, "data after the end of the message");

        std::sort(libraries_.begin(), libraries_.end(), ByIdThenOffset<LibraryDef>);
        for (size_t i = 1; i < libraries_.size(); ++i) {
            if (libraries_[i].id == libraries_[i - 1].id) {
                return FailWith(libraries_[i].offset,
                                "library id " + std::to_string(libraries_[i].id) + " defined twice");
            }
        }
        if (haveClass) {
            // The list is sorted and free of duplicates here, so the first entry not below the id
            // is the only candidate.
            const auto lib =
                std::lower_bound(libraries_.begin(), libraries_.end(), classLibraryId_,
                                 [](const LibraryDef& def, int32_t key) { return def.id < key; });
            // A class names a library that came before it.
            if (lib == libraries_.end() || lib->id != classLibraryId_ || lib->offset > classLibraryAt_) {
                return FailWith(classLibraryAt_, "unknown library id " + std::to_string(classLibraryId_));
            }
        }

        std::sort(objects_.begin(), objects_.end(), ByIdThenOffset<ObjectDef>);
        for (size_t i = 1; i < objects_.size(); ++i) {
            if (objects_[i].id == objects_[i - 1].id) {
                return FailWith(objects_[i].offset,
                                "object id " + std::to_string(objects_[i].id) + " defined twice");
            }
        }
        const ObjectDef* root = FindObject(rootId_);
        if (root == nullptr) {
            // Offset 1 is where the root id stands, right after the type byte of the header.
            return FailWith(1, "root object " + std::to_string(rootId_) + " is not in the data");
        }
        // The root can be a string or an array although a class was read as well; that gives the
        // empty result, not an error.
        if (root->kind != ObjectKind::PlayerData)
            return {};

        const ObjectDef* indices;
        const ObjectDef* counts;
        const ObjectDef* locks;
        const ObjectDef* text;
        // All four are resolved before any is copied. The order decides which error is reported
        // when several members are wrong.
        if (!Resolve(kItemIndexses, kInt32, ObjectKind::PrimitiveArray, indices) ||
            !Resolve(kItemCount, kInt32, ObjectKind::PrimitiveArray, counts) ||
            !Resolve(kLockLevels, kBoolean, ObjectKind::PrimitiveArray, locks) ||
            !Resolve(kLastTimePlayed, 0, ObjectKind::String, text)) {
            return Failed();
        }
        // A null pointer leaves the field absent, while an array of length 0 gives an empty list.
        // The two stay distinct after loading.
        if (indices != nullptr)
            record_.ItemIndexses = IntArray(*indices);
        if (counts != nullptr)
            record_.ItemCount = IntArray(*counts);
        if (locks != nullptr) {
            // Starts with one false flag for each element, then sets them one by one, since
            // vector<bool> packs its flags and cannot be filled by copying bytes.
            std::vector<bool>& flags = record_.lockLevels.emplace(locks->count);
            for (size_t i = 0; i < locks->count; ++i)
                flags[i] = in_[locks->dataPos + i] != 0;
        }
        if (text != nullptr) {
            record_.lastTimePlayed.emplace(reinterpret_cast<const char*>(in_.data() + text->dataPos),
                                           text->count);
        }
        return DecodeResult{std::move(record_), std::nullopt};
    }

    std::vector<int32_t> IntArray(const ObjectDef& def) const {
        std::vector<int32_t> values(def.count);
        // The range was checked in ReadPrimitiveArray and needs no second test. Elements are 4
        // bytes wide because Resolve has required kInt32.
        const uint8_t* in = in_.data() + def.dataPos;
        for (size_t i = 0; i < def.count; ++i)
            values[i] = LoadI32(in + 4 * i);
        return values;
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    // Empty until something fails. The first failure ends the run, so it is never overwritten.
    std::optional<DecodeError> error_;
    int32_t rootId_ = 0;
    int32_t classLibraryId_ = 0;
    size_t classLibraryAt_ = 0;
    ShortList<ObjectDef, 8> objects_;
    ShortList<LibraryDef, 4> libraries_;
    // One slot for each member by its index; those of the primitive members stay unused.
    std::array<MemberSlot, kMemberCount> slots_{};
    PlayerData record_;
};

}  // namespace

// Works in two passes: the first adds up the size, the second writes in the same order. A change
// to what is written must be made in both, because the Writer does not check for room. The lists
// may differ in length; each is stored as it is.
std::vector<uint8_t> EncodePlayerData(const PlayerData& data, std::string_view libraryName) {
    const auto& indices = data.ItemIndexses;
    const auto& counts = data.ItemCount;
    const auto& locks = data.lockLevels;
    const auto& text = data.lastTimePlayed;
    // Used by the asserts alone, so a build with NDEBUG would otherwise warn about it.
    [[maybe_unused]] constexpr size_t kMaxLength = 0x7FFFFFFF;  // lengths and counts are INT32 in the file
    assert(libraryName.size() <= kMaxLength && (!text || text->size() <= kMaxLength));
    assert((!indices || indices->size() <= kMaxLength) && (!counts || counts->size() <= kMaxLength) &&
           (!locks || locks->size() <= kMaxLength));

    // One type byte and four numbers of 4 bytes.
    size_t size = 17;                            // header
    size += 1 + 4 + StringSize(libraryName);     // library
    size += 1 + 4 + StringSize(kClassName) + 4;  // class, id, name, member count
    // The nine names hold 92 letters and need 9 length bytes; with 9 binary types and 8 primitive
    // types the table takes 118 bytes.
    for (const MemberInfo& member : kMembers) {
        size += StringSize(member.name) + 1 + (member.binaryType == kString ? 0 : 1);
    }
    size += 4;                                                       // library id
    // A reference is a type byte and an id, 5 bytes; a null is the type byte alone.
    size += (indices ? 5 : 1) + (counts ? 5 : 1) + (locks ? 5 : 1);  // references
    size += 4 + 4 + 4 + 4 + 4;                                       // primitives
    size += text ? 1 + 4 + StringSize(*text) : 1;                    // string
    // Type, id, length and element type make 10 bytes, and the elements follow.
    if (indices)
        size += 10 + 4 * indices->size();
    if (counts)
        size += 10 + 4 * counts->size();
    if (locks)
        size += 10 + locks->size();
    size += 1;  // message end

    std::vector<uint8_t> out(size);
    Writer w(out.data());

    w.U8(kSerializedStreamHeader);
    w.I32(kRootId);
    w.I32(-1);  // header id
    w.I32(1);   // major version
    w.I32(0);   // minor version

    w.U8(kBinaryLibrary);
    w.I32(kLibraryId);
    w.String(libraryName);

    w.U8(kClassWithMembersAndTypes);
    w.I32(kRootId);
    w.String(kClassName);
    w.I32(static_cast<int32_t>(kMemberCount));
    for (const MemberInfo& member : kMembers)
        w.String(member.name);
    for (const MemberInfo& member : kMembers)
        w.U8(member.binaryType);
    // The string is left out here as in the size sum and in ReadClass.
    for (const MemberInfo& member : kMembers) {
        if (member.binaryType != kString)
            w.U8(member.primitiveType);
    }
    w.I32(kLibraryId);

    // Ids go to objects in the order they are first met; a null takes none.
    int32_t nextId = kFirstFreeId;
    // With every field present the ids are 3, 4, 5 and 6. Without ItemCount the flags get 4 and
    // the text 5. 0 marks an absent field, which works because real ids start at 3.
    const int32_t indicesId = indices ? nextId++ : 0;
    const int32_t countsId = counts ? nextId++ : 0;
    const int32_t locksId = locks ? nextId++ : 0;
    const int32_t textId = text ? nextId++ : 0;
    auto reference = [&w](int32_t id) {
        if (id == 0) {
            w.U8(kObjectNull);
        } else {
            w.U8(kMemberReference);
            w.I32(id);
        }
    };
    // The references are written now and the arrays after the class, in the same order as their
    // ids.
    reference(indicesId);
    reference(countsId);
    reference(locksId);
    w.F32(data.playerMoney);
    w.I32(data.playerEnergy);
    w.I32(data.currLevel);
    // Unlike the arrays, the text is written in place of a reference, so its record comes before
    // theirs although its id is higher.
    if (text) {
        w.U8(kBinaryObjectString);
        w.I32(textId);
        w.String(*text);
    } else {
        w.U8(kObjectNull);
    }
    w.I32(data.tries);
    w.I32(data.timeRemain);

    auto intArray = [&w](int32_t id, const std::vector<int32_t>& values) {
        w.U8(kArraySinglePrimitive);
        w.I32(id);
        w.I32(static_cast<int32_t>(values.size()));
        w.U8(kInt32);
        for (const int32_t value : values)
            w.I32(value);
    };
    // An empty list still gets a record, with length 0, because its id has already been referred
    // to above.
    if (indices)
        intArray(indicesId, *indices);
    if (counts)
        intArray(countsId, *counts);
    if (locks) {
        w.U8(kArraySinglePrimitive);
        w.I32(locksId);
        w.I32(static_cast<int32_t>(locks->size()));
        w.U8(kBoolean);
        // Each flag takes a whole byte, 0 or 1, the only values the decoder accepts.
        for (const bool flag : *locks)
            w.U8(flag ? 1 : 0);
    }
    w.U8(kMessageEnd);
    // Catches a size sum that no longer matches the writing. It stops debug builds only and
    // compares after the fact, so the sum itself has to be right.
    assert(w.Position() == out.data() + out.size());
    return out;
}

// A new Parser for each call, so calls share no state. The bytes are needed only until it returns.
DecodeResult DecodePlayerData(std::span<const uint8_t> bytes) {
    return Parser(bytes).Run();
}
