/*
 * Answers interface questions by walking the object tree. The group queries and the root test
 * climb the parent chain, while canvas collection descends from the scene's roots. Results aren't
 * cached, so each call sees the tree as it stands and costs one walk.
 */
#include "platform/Canvas.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace engine {

RectTransform* Canvas::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas doesn't find itself. A disabled canvas above still
    // counts, because enabled() isn't asked.
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::OnCreate() {
    scaleFactor = scene().input().ScreenScale();
}

namespace {
template <class Test>
bool AllGroupsAllow(const GameObject& object, Test test) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        const auto* group = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is passed over before its ignoreParentGroups is read, so it can't cut
        // the chain either.
        if (!group || !group->enabled())
            continue;
        if (!test(*group))
            return false;
        // Checked after the test, so the group that cuts the chain still counts itself. With alpha
        // 0.5 here and 0.8 on the parent, EffectiveAlpha gives 0.4, or 0.5 when this flag is set.
        if (group->ignoreParentGroups)
            break;
    }
    return true;
}

void CollectFrom(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy())
        return;
    if (auto* canvas = o.GetComponent<Canvas>()) {
        if (canvas->enabled())  // a disabled canvas hides its whole tree
            out.push_back(canvas);
        // Stops at the first canvas on each branch, so nested canvases stay out of the list.
        return;
    }
    for (Transform* c : o.transform().Children())
        CollectFrom(c->gameObject(), out);
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    AllGroupsAllow(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::ChainBlocksRaycasts(const GameObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::ChainInteractable(const GameObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.interactable; });
}

void CollectRootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (GameObject* root : scene.Roots())
        CollectFrom(*root, out);
    // Insertion sort: stable, and there are only a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // Strictly greater keeps equal orders in scene order: 1, 0, 1 becomes 0, 1, 1 with the two
        // 1s unswapped.
        while (j > 0 && out[j - 1]->sortingOrder > c->sortingOrder) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = c;
    }
}

Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject& o = scene.CreateObject(std::move(name));
    auto& rt = o.AddComponent<RectTransform>(Canvas::kReferenceResolution);
    rt.SetAnchors({0, 0}, {0, 0});
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

RectTransform& CreateUiObject(Scene& scene, std::string name, Transform* parent, Vec2 size) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    return o.AddComponent<RectTransform>(size);
}

}  // namespace engine
