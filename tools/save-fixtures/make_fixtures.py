#!/usr/bin/env python3
# Writes the save-file fixtures record by record from the MS-NRBF layout
# (independent of the C++ encoder). Floats are given as hand-written IEEE-754 bits.
import os, sys

def i32(v):  # little-endian INT32
    return (v & 0xFFFFFFFF).to_bytes(4, 'little')

def lps(s):  # LengthPrefixedString: 7-bit groups, low group first
    b = s.encode('utf-8'); n = len(b); out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80); n >>= 7
    out.append(n)
    return bytes(out) + b

def f32bits(bits):
    return i32(bits)

LIB = "HaggleStreet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
NAMES = ["ItemIndexses", "ItemCount", "lockLevels", "playerMoney", "playerEnergy",
         "currLevel", "lastTimePlayed", "tries", "timeRemain"]

def header(root=1):            # SerializationHeaderRecord (0)
    return bytes([0]) + i32(root) + i32(-1) + i32(1) + i32(0)

def library(lid=2, name=LIB):  # BinaryLibrary (12)
    return bytes([12]) + i32(lid) + lps(name)

def class_record(oid=1, lib=2):  # ClassWithMembersAndTypes (5)
    out = bytes([5]) + i32(oid) + lps("PlayerData") + i32(9)
    for n in NAMES:
        out += lps(n)
    out += bytes([7, 7, 7, 0, 0, 0, 1, 0, 0])   # BinaryTypeEnumeration per member
    out += bytes([8, 8, 1, 11, 8, 8, 8, 8])     # AdditionalInfo: PrimitiveTypeEnumeration
    return out + i32(lib)

def ref(oid):        return bytes([9]) + i32(oid)            # MemberReference
NULL =               bytes([10])                             # ObjectNull
def string(oid, s):  return bytes([6]) + i32(oid) + lps(s)   # BinaryObjectString
def int_array(oid, values):                                  # ArraySinglePrimitive, Int32
    return bytes([15]) + i32(oid) + i32(len(values)) + bytes([8]) + b"".join(i32(v) for v in values)
def bool_array(oid, flags):                                  # ArraySinglePrimitive, Boolean
    return bytes([15]) + i32(oid) + i32(len(flags)) + bytes([1]) + bytes(1 if f else 0 for f in flags)
END = bytes([11])                                            # MessageEnd

DATE = "12/23/2024 09:24:00"

files = {
    # 3 items, level 0 open; money 12.5 = 0x41480000
    "full.bin": header() + library() + class_record()
        + ref(3) + ref(4) + ref(5) + f32bits(0x41480000) + i32(3) + i32(1)
        + string(6, DATE) + i32(3) + i32(45)
        + int_array(3, [0, 5, 12]) + int_array(4, [2, 1, 7]) + bool_array(5, [True, False, False])
        + END,
    # empty inventory: two arrays of length 0; money 0
    "empty_inventory.bin": header() + library() + class_record()
        + ref(3) + ref(4) + ref(5) + f32bits(0x00000000) + i32(4) + i32(0)
        + string(6, DATE) + i32(3) + i32(60)
        + int_array(3, []) + int_array(4, []) + bool_array(5, [True, False, False])
        + END,
    # lockLevels absent: ObjectNull in its place, the string takes id 5; money 1.25 = 0x3FA00000
    "no_lock_levels.bin": header() + library() + class_record()
        + ref(3) + ref(4) + NULL + f32bits(0x3FA00000) + i32(2) + i32(0)
        + string(5, DATE) + i32(3) + i32(30)
        + int_array(3, [7]) + int_array(4, [1])
        + END,
    # money 0.01 = 0x3C23D70A (nearest single to 0.01)
    "money_cent.bin": header() + library() + class_record()
        + ref(3) + ref(4) + ref(5) + f32bits(0x3C23D70A) + i32(1) + i32(2)
        + string(6, DATE) + i32(4) + i32(12)
        + int_array(3, [22]) + int_array(4, [1]) + bool_array(5, [True, True, True])
        + END,
}

seeds = dict(files)
# other legal layouts and the no-record roots, as fuzz seeds only
seeds["reordered.bin"] = (header() + library() + class_record()
    + ref(30) + ref(20) + ref(10) + f32bits(0x41480000) + i32(3) + i32(1)
    + ref(40) + i32(3) + i32(45)
    + bool_array(10, [True]) + string(40, DATE) + int_array(20, [2]) + library(7, "x") + int_array(30, [0])
    + END)
seeds["null_multiple.bin"] = (header() + library() + class_record()
    + bytes([13, 3]) + f32bits(0) + i32(0) + i32(0) + bytes([14]) + i32(1) + i32(0) + i32(0) + END)
seeds["null_root.bin"] = header() + NULL + END
seeds["string_root.bin"] = header() + string(1, "hello") + END
seeds["other_class.bin"] = (header() + library() + bytes([5]) + i32(1) + lps("Other") + i32(1)
    + lps("x") + bytes([0, 8]) + i32(2) + i32(5) + END)

fixtures_dir, corpus_dir = sys.argv[1], sys.argv[2]
for name, data in files.items():
    open(os.path.join(fixtures_dir, name), "wb").write(data)
for name, data in seeds.items():
    open(os.path.join(corpus_dir, name), "wb").write(data)
