/*
 * Forwards the tutorial pointer's animation requests to its animator and switches its trail's
 * emission; while the pointer a call needs is null, that call does nothing.
 */
#include "run/Cursor.h"

#include "platform/Animator.h"
#include "platform/TrailRenderer.h"

void Cursor::SwitchAnim(std::string_view newAnim) {
    if (anim)
        anim->SetBool(newAnim, true);
}

void Cursor::ResetAnim(std::string_view newAnim) {
    if (anim)
        anim->SetBool(newAnim, false);
}

void Cursor::PlayAnim(std::string_view newAnim) {
    if (anim)
        anim->Play(newAnim);
}

void Cursor::StartEmitting() {
    if (trailR)
        trailR->emitting = true;
}

void Cursor::StopEmitting() {
    if (trailR)
        trailR->emitting = false;
}
