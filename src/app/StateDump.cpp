#include "app/StateDump.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "scene/DumpValues.h"

namespace app {
namespace {

using authored::Readable;

// Opens without O_CREAT or O_TRUNC, so the path must already exist; WriteDump calls this only
// after finding something there that is neither a folder nor a regular file. O_NOCTTY keeps a
// terminal opened here from becoming the controlling one.
bool WriteInPlace(const std::string& path, std::string_view text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        // A pipe or terminal may take only part of the text, so the loop goes on from `done`. A
        // result of 0 sets no errno and is reported as EIO instead of looping for ever.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = path + ": " + std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

nlohmann::json StateDump::Build(const engine::Scene& scene) const {
    nlohmann::json dump = nlohmann::json::object();
    const engine::FrameClock& clock = scene.clock();
    dump["time"] = clock.time();
    dump["unscaledTime"] = clock.unscaledTime();
    dump["frame"] = clock.frameCount();

    nlohmann::json objects = nlohmann::json::array();
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        const engine::Vec3 p = o.transform().Position();
        objects.push_back(
            {{"name", o.name}, {"tag", o.tag}, {"position", {Readable(p.x), Readable(p.y), Readable(p.z)}}});
    });
    dump["objects"] = std::move(objects);

    // The keyboard and controller focus: whether its ring shows and the control it is on.
    const engine::FocusModel& focus = scene.input().focus();
    const engine::GameObject* focused = focus.Focused();
    dump["focus"] = {{"shown", focus.visible()},
                     {"control", focused ? nlohmann::json(focused->name) : nlohmann::json()}};

    // The pointer's press and the controls it may reach now, as a test of the page plays them: each
    // control on the screen that a press on its centre takes, with its rectangle in canvas units from
    // the top left.
    const engine::InputSystem& input = scene.input();
    const engine::GameObject* pressed = input.PressTarget();
    dump["pointer"] = {{"held", input.IsPrimaryButtonHeld()},
                       {"press", pressed ? nlohmann::json(pressed->name) : nlohmann::json()}};
    nlohmann::json controls = nlohmann::json::array();
    scene.ForEachObject([&](engine::GameObject& o) {
        const auto* button = o.GetComponent<engine::Button>();
        const auto* rect = o.GetComponent<engine::RectTransform>();
        if (!button || !rect || !o.ActiveInHierarchy() || !button->IsInteractable())
            return;
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        const float left = 640 + c[0].x, top = 360 - c[2].y, right = 640 + c[2].x, bottom = 360 - c[0].y;
        const float x = (left + right) / 2, y = (top + bottom) / 2;
        if (x < 0 || x > 1280 || y < 0 || y > 720)
            return;  // parked off the screen
        const engine::GameObject* hit = input.Raycast(x, y).gameObject;
        while (hit && hit != &o)
            hit = hit->transform().Parent() ? &hit->transform().Parent()->gameObject() : nullptr;
        if (!hit)
            return;  // covered
        controls.push_back(
            {{"name", o.name}, {"rect", {Readable(left), Readable(top), Readable(right), Readable(bottom)}}});
    });
    dump["controls"] = std::move(controls);

    for (size_t i = 0; i < fields_.size(); ++i) {
        try {
            if (fields_[i])
                fields_[i](dump);
        } catch (const std::exception& e) {
            engine::Log::Error("State dump: field writer " + std::to_string(i + 1) + " failed (" + e.what() +
                               "); its fields may be missing");
        }
    }
    return dump;
}

std::string DumpText(const nlohmann::json& dump) {
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteDump(const std::string& path, std::string_view text, std::string& error) {
    if (path == "-") {
        const size_t n = std::fwrite(text.data(), 1, text.size(), stdout);
        // fwrite may only fill the buffer; a full disk or closed pipe can show up as late as the
        // flush.
        if (n != text.size() || std::fflush(stdout) != 0) {
            error = std::string("standard output: ") + std::strerror(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    // A new or regular file is replaced atomically. Anything else the path names (/dev/stderr, a
    // pipe, a terminal) is written to as it is: renaming a file over it would replace the device
    // node or the link itself. A link to a regular file has its target replaced, not the link.
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the link itself and status follows it, so a link whose target is
    // gone exists here but not in the second check. A path that names nothing yet skips the whole
    // block.
    const fs::file_status link = fs::symlink_status(path, ec);
    std::string target = path;
    if (fs::exists(link)) {
        const fs::file_status st = fs::status(path, ec);
        if (!fs::exists(st)) {
            error = path + " is a link to nothing";
            return false;
        }
        if (fs::is_directory(st)) {
            error = path + " is a folder";
            return false;
        }
        if (!fs::is_regular_file(st))
            return WriteInPlace(path, text, error);
        if (fs::is_symlink(link)) {
            target = fs::canonical(path, ec).string();
            if (ec) {
                error = path + ": " + ec.message();
                return false;
            }
        }
    }
    const engine::ReplaceResult r = engine::AtomicFile::Replace(target, text);
    if (!r) {
        error = r.error;
        return false;
    }
    return true;
}

}  // namespace app
