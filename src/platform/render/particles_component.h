// Small particle effects on a scene object: dust, puffs, sparkles, rain,
// petals, fireworks. Particles are born around the object and then live in
// the world on their own, so a moving emitter leaves a trail behind it.
//
//   - name: dust
//     ParticleEmitter: {rate: 12, lifetime: 0.7, size: 0.14, colors: ["#e6d2a8"],
//                       area: [0.3, 0, 0.3], velocity: [0, 0.5, 0], gravity: [0, -0.3, 0]}
//
// An emitter releases `burst` particles each time its object is enabled (and
// again every `burstEvery` seconds when set), and `rate` a second while
// `emitting`. Deactivating the object stops it and clears what it has out.
#pragma once

#include <vector>

#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace qe {

class ParticleEmitter : public Component {
  public:
    // An effect stays cheap: no emitter keeps more than this many particles alive.
    static constexpr int kMaxParticles = 400;

    bool emitting = true;
    float rate = 0;               // particles a second while emitting
    int burst = 0;                // released at once when enabled
    float burstEvery = 0;         // seconds between further bursts; 0 bursts once
    float duration = 0;           // seconds of emission after being enabled; 0 goes on
    float lifetime = 1;           // seconds
    float lifetimeSpread = 0.2f;  // fraction the lifetime varies by
    std::vector<Color> colors{Color{}};
    bool colorPerBurst = false;  // a burst takes one colour (a firework shell)
    float size = 0.1f;           // half the width of a particle, metres
    float sizeSpread = 0.3f;     // fraction the size varies by
    Vec3 area{0};                // box around the object particles are born in, full extents
    float ring = 0;              // > 0: born on a level circle of this radius instead
    Vec3 burstArea{0};           // each burst's centre moves anywhere in this box
    Vec3 velocity{0};            // in the object's frame
    Vec3 spread{0};              // each axis of the velocity varies by up to this much
    float outward = 0;           // speed away from the birth centre (rings, shells)
    Vec3 gravity{0, -1.5f, 0};
    float drag = 0.6f;
    int cluster = 1;  // particles born together at each birth point
    // > 0: a cluster lines up along its shared velocity over this many seconds of flight
    // (a falling drop); 0 scatters a cluster by velocities of its own (a splash).
    float streak = 0;
    int capacity = 200;
    int seed = 1;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Releases `count` particles now.
    void Burst(int count);
    void Play();
    void Stop();

    // Moves the particles on by `dt` seconds and emits what is due.
    void advance(float dt);
    const gfx::ParticleSystem& system() const { return system_; }
    size_t alive() const { return system_.particles().size(); }
    // Particles released since the object was created.
    long emitted() const { return emitted_; }

    // Queues every shown emitter's particles for the frame.
    static void drawAll(World& world, gfx::Renderer& renderer);
    static void describe(TypeBuilder<ParticleEmitter>& t);

  private:
    // `burstColor` null: each particle picks its own colour.
    void emitAt(Vec3 centre, const Mat4& frame, const Color* burstColor);
    Color pickColor();
    void release(int count, bool asBurst);
    Vec3 unitVector();
    float vary(float value, float fraction);

    gfx::ParticleSystem system_{size_t(kMaxParticles)};
    Random random_;
    float due_ = 0;  // fraction of a particle owed by the rate
    float sinceEnable_ = 0;
    float sinceBurst_ = 0;
    long emitted_ = 0;
    bool burstDue_ = false;
};

}  // namespace qe
