/*
 * These tests check EncodePlayerData and DecodePlayerData in both directions against a binary
 * record format. Sample records are encoded and compared byte for byte with stored fixtures, then
 * decoded and compared field by field. For layouts the encoder does not produce, a chained builder
 * assembles the stream by hand, and tables of such streams drive the decoder tests. A decode has
 * three outcomes: a record, an error with an offset and a reason, or neither when the root is null
 * or foreign. The builder's default ids, class shape and values must stay in step with the typical
 * sample record, because expected results are taken from it.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerDataCodec.h"

namespace {

// The fixtures were written record by record from the published layout of the
// format, not by the encoder under test, so a byte-exact match means the
// encoder writes the format and not merely what the decoder reads.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    // Binary mode keeps the platform from translating line endings, which would change bytes that
    // happen to look like them.
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/tests/core/fixtures/" + name, std::ios::binary);
    // This has to be EXPECT because the ASSERT macros return without a value and so need a void
    // function. A missing file therefore yields an empty vector, which the caller must handle.
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    // The stream buffer iterators keep whitespace bytes, which formatted extraction would skip.
    // They cannot convert to uint8_t, so the braces select the range constructor and not a list of
    // two elements.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copying the bytes is the defined way to see a float's representation; a pointer cast would break
// the aliasing rules.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Money is compared by its bits so that NaN payloads and -0 count too.
void ExpectSameRecord(const PlayerData& actual, const PlayerData& expected) {
    // These checks do not stop at the first failure, so one run shows each field that differs. The
    // arrays, the flags and the date are optionals, so an absent value and an empty one count as
    // different.
    EXPECT_EQ(Bits(actual.playerMoney), Bits(expected.playerMoney));
    EXPECT_EQ(actual.ItemIndexses, expected.ItemIndexses);
    EXPECT_EQ(actual.ItemCount, expected.ItemCount);
    EXPECT_EQ(actual.lockLevels, expected.lockLevels);
    EXPECT_EQ(actual.lastTimePlayed, expected.lastTimePlayed);
    EXPECT_EQ(actual.playerEnergy, expected.playerEnergy);
    EXPECT_EQ(actual.currLevel, expected.currLevel);
    EXPECT_EQ(actual.tries, expected.tries);
    EXPECT_EQ(actual.timeRemain, expected.timeRemain);
}

// The text is 19 bytes long. The case with an overlong length prefix has that number written into
// its prefix and its copy range, so a new date needs both changed.
constexpr const char* kDate = "12/23/2024 09:24:00";

// Nrbf::Scalars, Tail, Indices, Counts and Locks spell out these same values as stream bytes.
// Change them together, or the legal layouts will no longer decode to this record.
PlayerData Typical() {
    PlayerData d;
    d.ItemIndexses = std::vector<int32_t>{0, 5, 12};
    d.ItemCount = std::vector<int32_t>{2, 1, 7};
    d.lockLevels = std::vector<bool>{true, false, false};
    d.playerMoney = 12.5f;
    d.playerEnergy = 3;
    d.currLevel = 1;
    d.lastTimePlayed = kDate;
    d.tries = 3;
    d.timeRemain = 45;
    return d;
}

PlayerData EmptyInventory() {
    PlayerData d;
    d.ItemIndexses = std::vector<int32_t>{};
    d.ItemCount = std::vector<int32_t>{};
    d.lockLevels = std::vector<bool>{true, false, false};
    d.playerMoney = 0.0f;
    d.playerEnergy = 4;
    d.currLevel = 0;
    d.lastTimePlayed = kDate;
    d.tries = 3;
    d.timeRemain = 60;
    return d;
}

// lockLevels is left unset on purpose: an absent list is written as a null member, not as an array
// of length zero.
PlayerData NoLockLevels() {
    PlayerData d;
    d.ItemIndexses = std::vector<int32_t>{7};
    d.ItemCount = std::vector<int32_t>{1};
    d.playerMoney = 1.25f;
    d.playerEnergy = 2;
    d.currLevel = 0;
    d.lastTimePlayed = kDate;
    d.tries = 3;
    d.timeRemain = 30;
    return d;
}

// The single item and the flags are incidental; the point is an amount with no exact binary form,
// which shows up any detour through decimal text or rounding.
PlayerData MoneyCent() {
    PlayerData d;
    d.ItemIndexses = std::vector<int32_t>{22};
    d.ItemCount = std::vector<int32_t>{1};
    d.lockLevels = std::vector<bool>{true, true, true};
    d.playerMoney = 0.01f;
    d.playerEnergy = 1;
    d.currLevel = 2;
    d.lastTimePlayed = kDate;
    d.tries = 4;
    d.timeRemain = 12;
    return d;
}

// The class record of PlayerData, with each part open to change.
struct ClassShape {
    // The defaults describe the valid class. A case changes one part and leaves the rest intact,
    // so the decoder has only that one thing to object to.
    int32_t id = 1;
    std::string name = "PlayerData";
    int32_t count = 9;
    std::vector<std::string> names = {"ItemIndexses",   "ItemCount",    "lockLevels",
                                      "playerMoney",    "playerEnergy", "currLevel",
                                      "lastTimePlayed", "tries",        "timeRemain"};
    // One entry per member, in the order of the names: 7 for the three arrays, 1 for the string
    // and 0 for the plain numbers.
    std::vector<uint8_t> binaryTypes = {7, 7, 7, 0, 0, 0, 1, 0, 0};
    // There are eight entries for nine members because the string at index 6 carries no extra type
    // information. Up to index 5 the positions match the names; after that they shift by one, so
    // tries is names[7] but infos[6].
    std::vector<uint8_t> infos = {8, 8, 1, 11, 8, 8, 8, 8};
    int32_t library = 2;
};

// Writes streams of the format by hand for the decoder cases. `mark` is where
// a case expects the decoder to point its error.
struct Nrbf {
    std::vector<uint8_t> bytes;
    // The largest size_t means that no position was set. The malformed-stream test refuses such a
    // case, so a forgotten Mark() cannot go unnoticed.
    size_t mark = std::numeric_limits<size_t>::max();

    // Positions inside the last class record written.
    size_t countAt = 0, libraryAt = 0;
    // nameAt and binaryTypeAt are indexed by member, while infoAt follows the shorter list of
    // infos.
    std::vector<size_t> nameAt, binaryTypeAt, infoAt;

    // Remembers the offset of the next byte to be written, so the call belongs directly before the
    // faulty part. A later call replaces the earlier mark.
    Nrbf& Mark() {
        mark = bytes.size();
        return *this;
    }
    // Writers return the builder itself so that calls can be chained. The lambdas in the tables
    // may end in such a chain even on a temporary, since their deduced return type is a value and
    // the builder is copied out before it dies.
    Nrbf& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Nrbf& Raw(std::initializer_list<uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    // Writes four bytes, lowest first, so 0x41480000 becomes 00 00 48 41. Going through unsigned
    // makes the shifts well defined for negative values: -1 gives four FF bytes.
    Nrbf& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return Raw({static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)});
    }
    Nrbf& Text(std::string_view s) {  // length-prefixed string
        size_t n = s.size();
        // Emits seven bits at a time, lowest group first, with the high bit set while more follow.
        // For 300 the loop writes 0x2C | 0x80 = 0xAC and leaves 2, which is written as the last
        // byte. An empty string skips the loop and gets a single zero.
        for (; n >= 0x80; n >>= 7)
            U8(static_cast<uint8_t>((n & 0x7F) | 0x80));
        U8(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The record takes 17 bytes, with the root id at offsets 1 to 4 and the format version 1.0 in
    // the last eight. The root is named by id, so the object need not come first.
    Nrbf& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Nrbf& Library(int32_t id = 2, std::string_view name = "L") { return U8(12).I32(id).Text(name); }

    // The parts are written as given, and the count is not derived from the lists, so a case can
    // make them contradict each other. The member values must follow directly, as they belong to
    // this record.
    Nrbf& Class(const ClassShape& s = {}) {
        U8(5).I32(s.id).Text(s.name);
        countAt = bytes.size();
        I32(s.count);
        // A stream may contain two class records; clearing keeps the offsets of the first from
        // mixing with those of the second.
        nameAt.clear();
        binaryTypeAt.clear();
        infoAt.clear();
        for (const auto& n : s.names) {
            nameAt.push_back(bytes.size());
            Text(n);
        }
        for (uint8_t t : s.binaryTypes) {
            binaryTypeAt.push_back(bytes.size());
            U8(t);
        }
        for (uint8_t t : s.infos) {
            infoAt.push_back(bytes.size());
            U8(t);
        }
        libraryAt = bytes.size();
        return I32(s.library);
    }
    Nrbf& Ref(int32_t id) { return U8(9).I32(id); }
    Nrbf& Null() { return U8(10); }
    Nrbf& Str(int32_t id, std::string_view s) { return U8(6).I32(id).Text(s); }
    // Primitive member values stand bare in the stream, without a record type or id. Taking bits
    // instead of a float leaves no room for conversion.
    Nrbf& Money(uint32_t bits) { return I32(static_cast<int32_t>(bits)); }
    // The count sits before the element type, 5 and 9 bytes into the record. Cases that need a bad
    // count or type write these fields one by one, so that Mark() can go between them.
    Nrbf& IntArray(int32_t id, std::initializer_list<int32_t> values) {
        U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(8);
        for (int32_t v : values)
            I32(v);
        return *this;
    }
    Nrbf& BoolArray(int32_t id, std::initializer_list<uint8_t> flags) {
        return U8(15).I32(id).I32(static_cast<int32_t>(flags.size())).U8(1).Raw(flags);
    }
    Nrbf& End() { return U8(11); }

    // Pieces of the typical record (see Typical()).
    Nrbf& Start(const ClassShape& s = {}) { return Header().Library().Class(s); }
    Nrbf& Scalars() { return Money(0x41480000).I32(3).I32(1); }  // 12.5, energy 3, level 1
    Nrbf& Tail() { return I32(3).I32(45); }                      // tries, timeRemain
    Nrbf& Indices(int32_t id = 3) { return IntArray(id, {0, 5, 12}); }
    Nrbf& Counts(int32_t id = 4) { return IntArray(id, {2, 1, 7}); }
    Nrbf& Locks(int32_t id = 5) { return BoolArray(id, {1, 0, 0}); }
    // Everything up to and including the member values, with the string inline.
    Nrbf& Members() { return Ref(3).Ref(4).Ref(5).Scalars().Str(6, kDate).Tail(); }
    Nrbf& Arrays() { return Indices().Counts().Locks(); }
};

Nrbf TypicalStream() {
    Nrbf b;
    b.Start().Members().Arrays().End();
    return b;
}

// --- fixtures: the encoder writes them byte for byte, the decoder reads them back ---

struct FixtureCase {
    // The record is a function rather than an object, so each use gets a fresh copy that no other
    // test can have altered.
    const char* file;
    PlayerData (*record)();
};

const FixtureCase kFixtures[] = {
    {"full.bin", Typical},
    {"empty_inventory.bin", EmptyInventory},
    {"no_lock_levels.bin", NoLockLevels},
    {"money_cent.bin", MoneyCent},
};

TEST(PlayerDataCodecFixtures, EncoderWritesTheExpectedBytes) {
    for (const auto& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> expected = ReadFixture(c.file);
        ASSERT_FALSE(expected.empty());
        const std::vector<uint8_t> actual = EncodePlayerData(c.record());
        // Comparing the sizes first keeps expected[i] within bounds in the loop below.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            // Stopping at the first mismatch gives one useful offset instead of a failure for each
            // shifted byte after it.
            ASSERT_EQ(actual[i], expected[i]) << "first difference at byte " << i;
        }
    }
}

TEST(PlayerDataCodecFixtures, DecoderReadsThemBack) {
    for (const auto& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const DecodeResult result = DecodePlayerData(ReadFixture(c.file));
        // The message reads the error only when the assertion fails, which is exactly when there
        // is one to read.
        ASSERT_FALSE(result.error) << result.error->reason << " at " << result.error->offset;
        ASSERT_TRUE(result.record);
        ExpectSameRecord(*result.record, c.record());
    }
}

TEST(PlayerDataCodecFixtures, CentIsStoredAsItsExactSingleBits) {
    // 0.01 has no exact binary value; what must survive is the nearest single.
    ASSERT_EQ(Bits(0.01f), 0x3C23D70Au);
    const std::vector<uint8_t> bytes = EncodePlayerData(MoneyCent());
    // The same bits as above with the lowest byte first, as they must appear in the stream.
    const uint8_t cent[] = {0x0A, 0xD7, 0x23, 0x3C};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(cent), std::end(cent)), bytes.end());
    const DecodeResult result = DecodePlayerData(bytes);
    ASSERT_TRUE(result.record);
    EXPECT_EQ(Bits(result.record->playerMoney), 0x3C23D70Au);
}

TEST(PlayerDataCodecFixtures, EmptyInventoryStaysTwoEmptyArrays) {
    const DecodeResult result = DecodePlayerData(ReadFixture("empty_inventory.bin"));
    ASSERT_TRUE(result.record);
    ASSERT_TRUE(result.record->ItemIndexses);
    ASSERT_TRUE(result.record->ItemCount);
    EXPECT_TRUE(result.record->ItemIndexses->empty());
    EXPECT_TRUE(result.record->ItemCount->empty());
}

// The library name is free text; its length prefix is the one place where a
// fixture-sized record would not reach the longer 7-bit forms.
TEST(PlayerDataCodecEncode, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // The lengths lie on both sides of the points where another byte is needed: 128 is 2^7, 16384
    // is 2^14 and 2097152 is 2^21. 300 checks a value with bits in both groups.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {2097152, {0x80, 0x80, 0x80, 0x01}},
    };
    constexpr size_t kLibraryNameAt = 17 + 1 + 4;  // header, record type, library id
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'n');
        const std::vector<uint8_t> bytes = EncodePlayerData(Typical(), name);
        ASSERT_GT(bytes.size(), kLibraryNameAt + c.prefix.size());
        const std::vector<uint8_t> prefix(bytes.begin() + kLibraryNameAt,
                                          bytes.begin() + kLibraryNameAt + c.prefix.size());
        EXPECT_EQ(prefix, c.prefix);
        // An empty name already has a one-byte prefix, hence the minus one. With 300 characters
        // the stream must grow by 300 + 2 - 1 = 301 bytes.
        EXPECT_EQ(bytes.size(), EncodePlayerData(Typical(), "").size() + c.length + c.prefix.size() - 1);
        const DecodeResult result = DecodePlayerData(bytes);
        ASSERT_TRUE(result.record);
        ExpectSameRecord(*result.record, Typical());
    }
}

TEST(PlayerDataCodecEncode, AbsentValuesTakeNoIds) {
    PlayerData d = Typical();
    d.ItemIndexses.reset();
    d.lockLevels.reset();
    Nrbf expected;
    expected.Header().Library(2, kPlayerDataLibraryName).Class();
    // Ids are handed out in member order, starting at 3, and only to values that exist. ItemCount
    // gets 3 and the date gets 4, even though the array itself is written after the class.
    expected.Null().Ref(3).Null().Scalars().Str(4, kDate).Tail().Counts(3).End();
    EXPECT_EQ(EncodePlayerData(d), expected.bytes);

    PlayerData none;
    Nrbf empty;
    empty.Header().Library(2, kPlayerDataLibraryName).Class();
    // Adjacent nulls are expected as separate one-byte records, not in the counted form that the
    // decoder also accepts.
    empty.Null().Null().Null().Money(0).I32(0).I32(0).Null().I32(0).I32(0).End();
    EXPECT_EQ(EncodePlayerData(none), empty.bytes);
}

// --- round trips ---

TEST(PlayerDataCodecRoundTrip, RecordsComeBackUnchanged) {
    std::vector<PlayerData> records = {Typical(), EmptyInventory(), NoLockLevels(), MoneyCent(),
                                       PlayerData{}};
    PlayerData big = Typical();
    big.ItemIndexses->clear();
    big.ItemCount->clear();
    for (int32_t i = 0; i < 33; ++i) {
        big.ItemIndexses->push_back(i);
        big.ItemCount->push_back(1000 * i);
    }
    records.push_back(big);
    PlayerData extremes = Typical();
    extremes.ItemIndexses = std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -1, 0x7FFFFFFF};
    // The four bytes of 0x01020304 all differ, so a wrong byte order cannot pass unnoticed.
    extremes.ItemCount = std::vector<int32_t>{0x01020304, -2, 0};
    extremes.playerEnergy = -1;
    extremes.currLevel = std::numeric_limits<int32_t>::min();
    extremes.tries = std::numeric_limits<int32_t>::max();
    extremes.timeRemain = -123456789;
    // The three letters take six bytes in UTF-8, so a length counted in characters would cut the
    // text short.
    extremes.lastTimePlayed = "23.12.2024 9:24:00 \xD0\x9C\xD0\xA1\xD0\x9A";  // Cyrillic, bytes kept
    records.push_back(extremes);
    PlayerData longText = Typical();
    // 20000 is above 16383, so the date needs a three-byte length prefix here.
    longText.lastTimePlayed = std::string(20000, 'x');
    longText.lockLevels = std::vector<bool>(200, true);
    records.push_back(longText);
    // The patterns are zero, negative zero, the nearest single to 0.01, a quiet and a signalling
    // NaN with payloads, infinity, the smallest subnormal and the largest finite value.
    for (const uint32_t bits : {0x00000000u, 0x80000000u, 0x3C23D70Au, 0x7FC01234u, 0xFF800001u, 0x7F800000u,
                                0x00000001u, 0x7F7FFFFFu}) {
        PlayerData money = Typical();
        money.playerMoney = FromBits(bits);
        records.push_back(money);
    }

    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const DecodeResult result = DecodePlayerData(EncodePlayerData(records[i]));
        ASSERT_FALSE(result.error) << result.error->reason;
        ASSERT_TRUE(result.record);
        ExpectSameRecord(*result.record, records[i]);
    }
}

// --- the decoder on other legal layouts ---

struct LegalCase {
    const char* name;
    std::function<Nrbf()> build;
    std::function<PlayerData()> expected;
};

const LegalCase kLegalLayouts[] = {
    {"arrays in reverse order, string referenced and defined last",
     [] {
         Nrbf b;
         // The string slot holds a reference too, so none of the four objects is known yet when
         // the class has been read.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Ref(6).Tail();
         b.Locks(5).Counts(4).Indices(3).Str(6, kDate).End();
         return b;
     },
     Typical},
    {"string before the arrays, libraries in between",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Ref(6).Tail();
         // Library records between the objects must not disturb the references. Library 8 repeats
         // the name of library 2, which is allowed because only the ids have to differ.
         b.Library(7, "Other").Str(6, kDate).Counts(4).Library(8).Locks(5).Indices(3).End();
         return b;
     },
     Typical},
    {"ids in no particular order, root id not 1, a library id equal to an object id",
     [] {
         Nrbf b;
         ClassShape s;
         s.id = 100;
         s.library = 5;
         // Library 5 and the flags array 5 exist side by side: library ids and object ids are
         // counted separately.
         b.Header(100).Library(5).Class(s).Ref(70).Ref(2000000).Ref(5).Scalars().Str(42, kDate).Tail();
         b.Locks(5).Counts(2000000).Indices(70).End();
         return b;
     },
     Typical},
    {"a library record before a member value",
     [] {
         Nrbf b;
         // A library record may stand where a member record is expected, and it must not use up
         // the member's slot. It cannot go between the bare numbers, which have no record type to
         // tell them apart.
         b.Start().Library(9).Ref(3).Ref(4).Library(10).Ref(5).Scalars().Library(11).Str(6, kDate).Tail();
         b.Arrays().End();
         return b;
     },
     Typical},
    {"arrays defined before the class",
     [] {
         Nrbf b;
         // Here two references point backwards and one forwards, so the decoder has to resolve
         // both directions.
         b.Header().Indices().Counts().Library().Class().Ref(3).Ref(4).Ref(5).Scalars().Str(6, kDate).Tail();
         b.Locks().End();
         return b;
     },
     Typical},
    {"two members share one array",
     [] {
         Nrbf b;
         // Id 4 is never defined, which is fine because nothing refers to it. Both members come
         // out as {0, 5, 12}.
         b.Start().Ref(3).Ref(3).Ref(5).Scalars().Str(6, kDate).Tail().Indices().Locks().End();
         return b;
     },
     [] {
         PlayerData d = Typical();
         d.ItemCount = d.ItemIndexses;
         return d;
     }},
    {"an unreferenced array and string are ignored",
     [] {
         Nrbf b;
         b.Start().Members().Arrays().IntArray(50, {9, 9}).Str(51, "spare").End();
         return b;
     },
     Typical},
    {"ObjectNullMultiple256 for all three arrays, ObjectNull for the string",
     [] {
         Nrbf b;
         // Type 13 has a one-byte count, so this single record fills the three array slots and the
         // next byte already belongs to the money.
         b.Start().Raw({13, 3}).Scalars().Null().Tail().End();
         return b;
     },
     [] {
         PlayerData d = Typical();
         d.ItemIndexses.reset();
         d.ItemCount.reset();
         d.lockLevels.reset();
         d.lastTimePlayed.reset();
         return d;
     }},
    {"ObjectNullMultiple for two arrays, then a reference; ObjectNullMultiple256 of 1 for the string",
     [] {
         Nrbf b;
         // Type 14 has a four-byte count. Its two nulls cover the item arrays, which leaves the
         // reference for lockLevels, so the flags are defined under id 3.
         b.Start().U8(14).I32(2).Ref(3).Scalars().Raw({13, 1}).Tail().Locks(3).End();
         return b;
     },
     [] {
         PlayerData d = Typical();
         d.ItemIndexses.reset();
         d.ItemCount.reset();
         d.lastTimePlayed.reset();
         return d;
     }},
    {"length prefixes in longer forms than needed",
     [] {
         Nrbf b;
         // 0x93 holds 19 with the continuation bit set, and the other four groups add nothing.
         // Five bytes is the longest prefix allowed, so this form is wasteful but legal.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().U8(6).I32(6).Raw({0x93, 0x80, 0x80, 0x80, 0x00});
         b.bytes.insert(b.bytes.end(), kDate, kDate + 19);
         b.Tail().Arrays().End();
         return b;
     },
     Typical},
    {"an empty string",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Str(6, "").Tail().Arrays().End();
         return b;
     },
     [] {
         PlayerData d = Typical();
         // Present but empty is not the same as the null string in the cases above.
         d.lastTimePlayed = "";
         return d;
     }},
};

TEST(PlayerDataCodecDecode, AcceptsOtherLegalLayouts) {
    for (const auto& c : kLegalLayouts) {
        SCOPED_TRACE(c.name);
        const DecodeResult result = DecodePlayerData(c.build().bytes);
        ASSERT_FALSE(result.error) << result.error->reason << " at " << result.error->offset;
        ASSERT_TRUE(result.record);
        ExpectSameRecord(*result.record, c.expected());
    }
}

// --- streams that are well formed but hold no PlayerData ---

struct NoRecordCase {
    const char* name;
    std::function<Nrbf()> build;
};

const NoRecordCase kNoRecord[] = {
    {"null root",
     [] {
         return Nrbf().Header().Null().End();
     }},
    {"null root after a library",
     [] {
         return Nrbf().Header().Library().Null().End();
     }},
    {"null root as ObjectNullMultiple256",
     [] {
         return Nrbf().Header().Raw({13, 1}).End();
     }},
    {"another class",
     [] {
         ClassShape s;
         // The members are still those of PlayerData, so the class name alone must decide.
         s.name = "PlayerStats";
         return Nrbf().Start(s).Members().Arrays().End();
     }},
    {"another class whose body we never read",
     [] {
         Nrbf b;
         // The decoder must stop at the foreign name. If it went on to the member count, it would
         // run into the end of the data and report an error instead.
         b.Header().Library().U8(5).I32(1).Text("Enemy").Raw({0xFF, 0xFF});  // cut short
         return b;
     }},
    {"a class without member types, of another name",
     [] {
         // The same record type under the name PlayerData is an error further down; with another
         // name it is simply not ours.
         return Nrbf().Header().Library().U8(3).I32(1).Text("Other").I32(0).I32(2).End();
     }},
    {"a system class named like ours",
     [] {
         // A system class is foreign whatever its name. The stream stops right after the name, so
         // nothing beyond it may be needed for that verdict.
         return Nrbf().Header().U8(4).I32(1).Text("PlayerData");
     }},
    {"a string as the root",
     [] {
         return Nrbf().Header().Str(1, "PlayerData").End();
     }},
    {"an int array as the root",
     [] {
         return Nrbf().Header().IntArray(1, {1, 2}).End();
     }},
    {"an object array as the root",
     [] {
         return Nrbf().Header().Raw({16, 1, 0, 0, 0, 0, 0, 0, 0}).End();
     }},
    {"a PlayerData that is not the root",
     [] {
         Nrbf b;
         // The class is complete and valid, but the header points to the date string, so its
         // contents must not be returned.
         b.Header(6).Library().Class().Members().Arrays().End();  // root: the string, id 6
         return b;
     }},
};

TEST(PlayerDataCodecDecode, NullOrForeignRootIsNoRecordAndNoError) {
    for (const auto& c : kNoRecord) {
        SCOPED_TRACE(c.name);
        const DecodeResult result = DecodePlayerData(c.build().bytes);
        EXPECT_FALSE(result.record);
        EXPECT_FALSE(result.error) << result.error->reason << " at " << result.error->offset;
    }
}

// --- malformed streams ---

struct BadCase {
    const char* name;
    std::function<Nrbf()> build;
    const char* reason;  // a word the reason must contain
};

// Covers cases whose expected offset is a single field of the builder. Those that need one entry
// of an offset list, such as nameAt[3], are built by hand.
Nrbf WithShape(void (*change)(ClassShape&), size_t Nrbf::*field = nullptr) {
    ClassShape s;
    change(s);
    Nrbf b;
    b.Start(s);
    // The offset can only be read now, because Start() has just written the class record and
    // filled it in.
    if (field != nullptr)
        b.mark = b.*field;
    return b.Members().Arrays().End();
}

const BadCase kBadCases[] = {
    {"does not start with a header", [] { return Nrbf().Mark().Library().End(); }, "header"},
    {"format version 2.0", [] { return Nrbf().U8(0).I32(1).I32(-1).Mark().I32(2).I32(0).End(); }, "version"},
    {"eight members", [] { return WithShape([](ClassShape& s) { s.count = 8; }, &Nrbf::countAt); },
     "members"},
    {"a member name in another case",
     [] {
         ClassShape s;
         s.names[3] = "PlayerMoney";
         Nrbf b;
         b.Start(s);
         b.mark = b.nameAt[3];
         return b.Members().Arrays().End();
     },
     "playerMoney"},
    {"the string member declared as an object",
     [] {
         ClassShape s;
         s.binaryTypes[6] = 2;
         Nrbf b;
         b.Start(s);
         b.mark = b.binaryTypeAt[6];
         return b.Members().Arrays().End();
     },
     "binary type"},
    {"money declared as a double",
     [] {
         ClassShape s;
         // Index 3 is the money in both lists, as the string that shifts them comes later.
         s.infos[3] = 6;
         Nrbf b;
         b.Start(s);
         b.mark = b.infoAt[3];
         return b.Members().Arrays().End();
     },
     "primitive type"},
    {"item indices declared as 64-bit",
     [] {
         ClassShape s;
         s.infos[0] = 9;
         Nrbf b;
         b.Start(s);
         b.mark = b.infoAt[0];
         return b.Members().Arrays().End();
     },
     "primitive type"},
    {"class names an unknown library",
     [] { return WithShape([](ClassShape& s) { s.library = 3; }, &Nrbf::libraryAt); }, "library"},
    {"class names a library defined after it",
     [] {
         Nrbf b;
         // Unlike objects, a library cannot be referred to before it is defined, so the error is
         // expected at the id inside the class record although the library does follow.
         b.Header().Class();
         b.mark = b.libraryAt;
         return b.Members().Library().Arrays().End();
     },
     "library"},
    {"library id defined twice",
     [] {
         Nrbf b;
         b.Header().Library().Mark().Library();
         return b.Class().Members().Arrays().End();
     },
     "twice"},
    {"a string where an array reference belongs",
     [] {
         Nrbf b;
         b.Start().Mark().Str(3, "x").Ref(4).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Counts().Locks().End();
     },
     "record type 6"},
    {"a typed primitive where the string belongs",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Mark().Raw({8, 8, 1, 0, 0, 0}).Tail();
         return b.Arrays().End();
     },
     "record type 8"},
    {"a member reference at the top level",
     [] { return Nrbf().Start().Members().Arrays().Mark().Ref(3).End(); }, "record type 9"},
    {"a second PlayerData class record",
     [] { return Nrbf().Start().Members().Arrays().Mark().Class().Members().End(); }, "second"},
    {"a null at the top level after the class",
     [] { return Nrbf().Start().Members().Arrays().Mark().Null().End(); }, "null"},
    {"a reference to an id that is never defined",
     [] {
         Nrbf b;
         // That id 9 is missing is only certain once the rest has been read, yet the error must
         // point back to the reference. The decoder therefore has to keep the offset of each
         // reference it has not resolved.
         b.Start().Ref(3).Mark().Ref(9).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Arrays().End();
     },
     "not in the data"},
    {"a string reference that is never defined",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Mark().Ref(6).Tail();
         return b.Arrays().End();
     },
     "not in the data"},
    {"an array id defined twice",
     [] { return Nrbf().Start().Members().Arrays().Mark().IntArray(3, {1}).End(); }, "twice"},
    {"the string reuses the root's id",
     [] {
         Nrbf b;
         // Id 1 belongs to the class itself, so the root's id counts as taken while its members
         // are still being read.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Mark().Str(1, kDate).Tail();
         return b.Arrays().End();
     },
     "twice"},
    {"item indices refer to the flags",
     [] {
         Nrbf b;
         // Id 5 does exist, and its use for lockLevels is right; only its use as an int array is
         // wrong. The mark is on the first reference for that reason.
         b.Start().Mark().Ref(5).Ref(4).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Arrays().End();
     },
     "another type"},
    {"the flags refer to an int array",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Mark().Ref(4).Scalars().Str(6, kDate).Tail();
         return b.Arrays().End();
     },
     "another type"},
    {"the string member refers to an array",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().Mark().Ref(3).Tail();
         return b.Arrays().End();
     },
     "another type"},
    {"an array member refers to a string",
     [] {
         Nrbf b;
         b.Start().Ref(3).Mark().Ref(6).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Indices().Locks().End();
     },
     "another type"},
    {"an array member refers to the root",
     [] {
         Nrbf b;
         b.Start().Mark().Ref(1).Ref(4).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Counts().Locks().End();
     },
     "another type"},
    {"an array count beyond the remaining bytes",
     [] {
         Nrbf b;
         // A count of 1000 needs 4000 bytes, but only 49 follow it. The error must point at the
         // count, not at the place where the data ran out.
         b.Start().Members().U8(15).I32(3).Mark().I32(1000).U8(8).I32(0).I32(5).I32(12);
         return b.Counts().Locks().End();
     },
     "runs past"},
    {"the largest array count",
     [] {
         Nrbf b;
         // At four bytes each these elements need more than 8 GB, and the product does not fit in
         // 32 bits. A size check done in 32-bit arithmetic could wrap and let it through.
         b.Start().Members().U8(15).I32(3).Mark().I32(0x7FFFFFFF).U8(8);
         return b.Counts().Locks().End();
     },
     "runs past"},
    {"a negative array count",
     [] {
         Nrbf b;
         b.Start().Members().U8(15).I32(3).Mark().I32(-1).U8(8);
         return b.Counts().Locks().End();
     },
     "negative"},
    {"an array of chars",
     [] {
         Nrbf b;
         // No member refers to array 9, but its element type is still checked, because the size of
         // the elements decides where the next record starts.
         b.Start().Members().Arrays().U8(15).I32(9).I32(1).Mark().U8(3).U8('a');
         return b.End();
     },
     "element type"},
    {"a flag that is neither 0 nor 1",
     [] {
         Nrbf b;
         // The first flag is valid, so the offset must be that of the second flag and not of the
         // array.
         b.Start().Members().Indices().Counts().U8(15).I32(5).I32(3).U8(1).U8(1).Mark().U8(2).U8(0);
         return b.End();
     },
     "boolean"},
    {"a string longer than the file",
     [] {
         Nrbf b;
         // The prefix means 0x48 + 128 = 200 bytes, while only 68 are left after it.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().U8(6).I32(6).Mark().Raw({0xC8, 0x01}).Raw({'1', '2'});
         return b.Tail().Arrays().End();
     },
     "runs past"},
    {"a string of 2^31 bytes",
     [] {
         Nrbf b;
         // The fifth group contributes 8 << 28 = 2^31, one more than a signed 32-bit length can
         // hold. The reason must be the prefix, not the missing bytes.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().U8(6).I32(6).Mark().Raw({0x80, 0x80, 0x80, 0x80, 0x08});
         return b.Tail().Arrays().End();
     },
     "prefix"},
    {"a length prefix of six bytes",
     [] {
         Nrbf b;
         // The value would be just 1; what is wrong is that the fifth byte still announces another
         // one.
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().U8(6).I32(6).Mark().Raw(
             {0x81, 0x80, 0x80, 0x80, 0x80, 0x00});
         return b.Tail().Arrays().End();
     },
     "prefix"},
    {"nulls running into a primitive member",
     [] {
         Nrbf b;
         // Three nulls would fit the array slots. The fourth would land on playerMoney, a plain
         // number that cannot be null.
         b.Start().U8(13).Mark().U8(4).Scalars().Str(6, kDate).Tail();
         return b.End();
     },
     "nulls"},
    {"two nulls for the lone string member",
     [] {
         Nrbf b;
         b.Start().Ref(3).Ref(4).Ref(5).Scalars().U8(14).Mark().I32(2).Tail();
         return b.Arrays().End();
     },
     "nulls"},
    {"zero nulls",
     [] {
         Nrbf b;
         // A run of zero nulls fills no slot, so it is refused instead of being skipped.
         b.Start().U8(14).Mark().I32(0).Ref(4).Ref(5).Scalars().Str(6, kDate).Tail();
         return b.Counts().Locks().End();
     },
     "nulls"},
    {"bytes after the message end",
     [] {
         Nrbf b = TypicalStream();
         return b.Mark().U8(0);
     },
     "after the end"},
    {"PlayerData without member types",
     [] { return Nrbf().Header().Library().Mark().U8(3).I32(1).Text("PlayerData").I32(9).End(); },
     "member types"},
    {"an object that refers to class metadata not in the file",
     [] { return Nrbf().Header().Library().Mark().U8(1).I32(1).I32(7).End(); }, "record type 1"},
    {"the root id names no object",
     [] {
         Nrbf b = TypicalStream();
         // Byte 1 is the lowest byte of the root id, so the header now asks for object 9. The
         // error belongs to the header field, though it takes the whole stream to know that no
         // such object exists.
         b.bytes[1] = 9;
         b.mark = 1;
         return b;
     },
     "root"},
    {"an unknown record type", [] { return Nrbf().Start().Members().Arrays().Mark().U8(42).End(); },
     "record type 42"},
};

TEST(PlayerDataCodecDecode, ReportsMalformedStreamsWithTheirOffset) {
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.name);
        const Nrbf b = c.build();
        ASSERT_NE(b.mark, std::numeric_limits<size_t>::max()) << "case sets no expected offset";
        const DecodeResult result = DecodePlayerData(b.bytes);
        EXPECT_FALSE(result.record);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->offset, b.mark) << result.error->reason;
        // Only a key word is compared, so the wording of a reason can change without breaking the
        // test, while an error raised for a different cause is still caught.
        EXPECT_NE(result.error->reason.find(c.reason), std::string::npos) << result.error->reason;
    }
}

// Every proper prefix of a good file is damaged; the error must point inside
// what was given and reading must stay within it (the sanitizers watch).
TEST(PlayerDataCodecDecode, EveryTruncationIsAnErrorWithinTheInput) {
    for (const auto& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        // The full length is left out. The longest prefix lacks only the end record, so it has
        // complete members and must still be refused.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A copy of exactly `length` bytes, so any overread hits the heap guard.
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
            const DecodeResult result = DecodePlayerData(cut);
            EXPECT_FALSE(result.record) << "length " << length;
            ASSERT_TRUE(result.error) << "length " << length;
            // The offset may equal the length, which is where a read fails when the data simply
            // stops.
            EXPECT_LE(result.error->offset, length);
        }
    }
}

}  // namespace
