#pragma once
// The user-interface model in one include: rectangles, canvases and canvas groups, images and text
// labels, world sprite renderers with their materials, the world camera and sprite references.
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/UiTweens.h"
