#pragma once
// A component that scene data may attach to an interface object; it does nothing when it starts or in
// any frame.
#include "platform/Component.h"

class TestCompression : public engine::Component {};
