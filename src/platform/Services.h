#pragma once
// Placeholder: the services (settings, data directory, clock, localization...) are being written.
namespace engine {
struct Services {};
}  // namespace engine
