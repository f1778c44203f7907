/*
 * Leaves a trace of a run that can be compared with another's: touches, random numbers and a web
 * reply's frame all end up in stored values or marker positions. update() handles the finished
 * request first, then new touches, then the drift of the markers. The order and number of Random
 * draws are part of the result, so adding or moving one changes everything drawn after it.
 */
#include "tools/ReplayProbe.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace tools {

void ReplayProbe::click() {
    // Counts on from the stored value, not from clicks_, so clicks saved earlier in the same file
    // are kept; taps_ and sum_ start from 0 instead.
    clicks_ = engine::SaveStore::load("clicks", file, 0) + 1;
    engine::SaveStore::save("clicks", clicks_, file);
}

void ReplayProbe::start() {
    if (url.empty()) return;
    request_ = engine::WebRequest::get(url);
    request_->send();
}

void ReplayProbe::update() {
    using engine::Input;
    if (request_ && request_->isDone()) {
        engine::SaveStore::save("webFrame", int32_t(engine::Time::frameCount()), file);
        engine::SaveStore::save("webCode", int32_t(request_->isNetworkError() ? 0 : request_->responseCode()),
                                file);
        // Dropping the request makes this block run once; otherwise later frames would overwrite
        // webFrame.
        request_.reset();
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch t = Input::touch(i);
        if (t.phase != engine::TouchPhase::Began) continue;
        engine::Vec3 world{t.position.x / 100.0f, -t.position.y / 100.0f, 0};
        if (engine::Camera* cam = engine::Camera::main()) world = cam->screenToWorld(t.position);
        world.z = 0;
        auto& go = engine::GameObject::create("Marker" + std::to_string(taps_));
        go.transform().setPosition(world);
        auto& sr = go.addComponent<engine::SpriteRenderer>();
        sr.sprite = marker;
        sr.setColor({engine::Random::value(), engine::Random::value(), engine::Random::value(), 1});
        markers_.emplace_back(go);
        // References whose object is gone are dropped first, so they don't use up places in the
        // limit below.
        std::erase_if(markers_, [](const engine::Ref<engine::GameObject>& m) { return !m; });
        // The limit is never below 1, so the marker just made stays even with maxMarkers at 0. New
        // ones are added at the back, which makes the front the oldest.
        while (int(markers_.size()) > std::max(1, maxMarkers)) {
            engine::destroy(markers_.front().get());
            markers_.erase(markers_.begin());
        }
        ++taps_;
        sum_ += engine::Random::range(0, 1000);
        engine::SaveStore::save("taps", taps_, file);
        engine::SaveStore::save("sum", sum_, file);
        engine::SaveStore::save("lastX", double(world.x), file);
        engine::SaveStore::save("lastFrame", int32_t(engine::Time::frameCount()), file);
    }
    for (auto& m : markers_) {
        // Skipped before any draw, so a marker that is gone uses up no random numbers; each living
        // one takes two.
        if (!m) continue;
        engine::Vec3 p = m->transform().position();
        p.x += engine::Random::value(-drift, drift);
        p.y += engine::Random::value(-drift, drift);
        m->transform().setPosition(p);
    }
}

void ReplayProbe::describe(engine::TypeInfo<ReplayProbe>& t) {
    t.field("file", &ReplayProbe::file)
        .field("marker", &ReplayProbe::marker)
        .field("drift", &ReplayProbe::drift)
        .field("maxMarkers", &ReplayProbe::maxMarkers)
        .field("url", &ReplayProbe::url);
    t.method("click", &ReplayProbe::click);
}

void registerToolTypes() { engine::TypeRegistry::ensure<ReplayProbe>(); }

}  // namespace tools
