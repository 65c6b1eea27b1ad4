#include "run/ObjectPooler.h"

#include "core/StartOrder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

ObjectPooler* ObjectPooler::SharedInstance = nullptr;

int ObjectPooler::StartOrder() const {
    return StartOrder::Pool;
}

void ObjectPooler::OnCreate() {
    SharedInstance = this;
}

void ObjectPooler::OnDestroy() {
    if (SharedInstance == this)
        SharedInstance = nullptr;
}

void ObjectPooler::OnStart() {
    pooledObjects.clear();
    size_t total = 0;
    for (const ObjectPoolItem& item : itemsToPool)
        total += item.amountToPool > 0 ? static_cast<size_t>(item.amountToPool) : 0;
    // Room for some growth, so a lookup that expands the pool rarely reallocates the list.
    pooledObjects.reserve(total + total / 2 + 8);
    for (ObjectPoolItem& item : itemsToPool)
        for (int k = 0; k < item.amountToPool; ++k)
            if (engine::GameObject* copy = MakeCopy(item))
                pooledObjects.push_back(copy->Ref());
}

engine::GameObject* ObjectPooler::MakeCopy(ObjectPoolItem& item) {
    if (!item.objectToPool) {
        engine::Log::Warning("ObjectPooler: a pool item has no template");
        return nullptr;
    }
    engine::GameObject* copy = nullptr;
    {
        // Placed before its components hear of it, so that whatever runs when it is enabled already
        // sees it parked off-screen (the actors tell a placed object from a parked one by its x).
        engine::Scene::BuildScope scope(scene());
        copy = &scene().Instantiate(item.objectToPool);
        if (item.tag.empty())
            item.tag = copy->tag;
        else
            copy->tag = item.tag;
        copy->transform().SetPosition({-100, 0, 0});
        copy->transform().SetRotationZ(0);
    }
    copy->SetActive(false);
    return copy;
}

engine::GameObject* ObjectPooler::GetPooledObject(std::string_view tag) {
    for (const engine::ObjectRef& ref : pooledObjects) {
        engine::GameObject* object = ref.Get();
        if (object && !object->ActiveInHierarchy() && !object->IsDestroyPending() && object->tag == tag)
            return object;
    }
    for (ObjectPoolItem& item : itemsToPool) {
        if (item.tag != tag || !item.shouldExpand)
            continue;
        engine::GameObject* copy = MakeCopy(item);
        if (copy)
            pooledObjects.push_back(copy->Ref());
        return copy;
    }
    return nullptr;
}
