#pragma once

// Reads and writes PlayerData in the .NET remoting binary format (MS-NRBF),
// the layout "player.dat" has always had. The codec works on bytes only: the
// caller owns the file, and logs the errors this returns.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerData.h"

// Where and why decoding gave up. `offset` is the byte position of the field
// or record at fault (for a truncated file: where the missing bytes were
// expected, so never past the end of the input).
struct DecodeError {
    size_t offset = 0;
    std::string reason;
};

// Exactly one of three outcomes:
//  - `record` set: the file held a PlayerData;
//  - `error` set: the bytes are not a well-formed stream of this format, or the
//    PlayerData in them does not have this game's members;
//  - neither: a well-formed stream whose root is a null or an object of
//    another type. That is not a failure and deserves no log line.
struct DecodeResult {
    std::optional<PlayerData> record;
    std::optional<DecodeError> error;
};

inline constexpr std::string_view kPlayerDataLibraryName =
    "HaggleStreet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Serialises `data` as one complete stream. Absent arrays and an absent text
// are written as null records and take no object id. Arrays and texts longer
// than 2^31 - 1 elements or bytes cannot be represented in the format and
// must not be passed.
std::vector<uint8_t> EncodePlayerData(const PlayerData& data,
                                      std::string_view libraryName = kPlayerDataLibraryName);

// Decodes one stream. Never reads outside `bytes`, and sizes every allocation
// from counts that have been checked against the bytes that remain.
DecodeResult DecodePlayerData(std::span<const uint8_t> bytes);
