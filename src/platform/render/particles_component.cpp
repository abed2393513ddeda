/*
 * Turns an emitter's settings into particles and moves them on each frame. Update hands the
 * frame's time to advance, which ages what is already out, then works out how many particles the
 * bursts and the rate owe and passes the counts to release. That places a burst's centre and calls
 * emitAt once for each birth point. OnEnable resets the timers and OnDisable replaces the particle
 * system. Awake seeds one random stream that every choice draws from in turn, so adding or
 * reordering draws changes how a seeded effect looks.
 */
#include "platform/render/particles_component.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
constexpr float kTurn = 6.28318531f;
// Odd, so multiplying by it modulo 2^64 is one to one: two different seeds never give the same
// product before the object's index is added.
constexpr uint64_t kSeedMix = 0x9e3779b97f4a7c15ULL;
}  // namespace

void ParticleEmitter::Awake() {
    // A capacity of 0 still makes room for one particle, and 1000 is cut to 400.
    system_ = gfx::ParticleSystem(size_t(std::clamp(capacity, 1, kMaxParticles)));
    // Each emitter draws from its own stream, so effects never shift the game's seeded draws.
    random_.reseed(uint64_t(seed) * kSeedMix + gameObject().id().index);
}

void ParticleEmitter::OnEnable() {
    due_ = 0;
    sinceEnable_ = 0;
    sinceBurst_ = 0;
    // Released on the next step, once whoever enabled the effect has put it in place.
    burstDue_ = burst > 0;
}

void ParticleEmitter::Update() {
    advance(world().time().deltaTime);
}

void ParticleEmitter::OnDisable() {
    // A pooled effect shown again starts clean rather than with last time's leftovers.
    system_ = gfx::ParticleSystem(size_t(std::clamp(capacity, 1, kMaxParticles)));
    due_ = 0;
    burstDue_ = false;
}

// Goes straight to release, so it works while `emitting` is false and after the duration has run
// out.
void ParticleEmitter::Burst(int count) {
    release(count, true);
}

// Reopens the duration window only: no new burst is armed, and one still owed from enabling stays
// owed.
void ParticleEmitter::Play() {
    emitting = true;
    sinceEnable_ = 0;
}

// Particles already out live on, because advance updates the system before it looks at `emitting`.
void ParticleEmitter::Stop() {
    emitting = false;
}

void ParticleEmitter::advance(float dt) {
    // Runs before anything is born, so a new particle keeps age 0 and its birth place until the
    // next step.
    system_.update(dt, gravity, drag);
    sinceEnable_ += dt;
    bool within = duration <= 0 || sinceEnable_ <= duration;
    if (!emitting || !within) return;
    if (burstDue_) {
        burstDue_ = false;
        release(burst, true);
    }
    if (burstEvery > 0 && burst > 0) {
        sinceBurst_ += dt;
        // A long step releases each burst it spans: from 0, with burstEvery 0.5 and dt 1.2, two go
        // out and 0.2 seconds are carried over.
        while (sinceBurst_ >= burstEvery) {
            sinceBurst_ -= burstEvery;
            release(burst, true);
        }
    }
    // The fraction is carried between steps: rate 12 at dt 0.05 owes 0.6, so the first step
    // releases none, the second reaches 1.2, releases one and keeps 0.2.
    due_ += rate * dt;
    int whole = int(due_);
    due_ -= float(whole);
    if (whole > 0) release(whole, false);
}

void ParticleEmitter::release(int count, bool asBurst) {
    const Mat4& frame = gameObject().localToWorld();
    Vec3 centre(0);
    Color shared = pickColor();
    if (asBurst)
        centre = Vec3(random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f)) *
                 burstArea;
    const Color* one = asBurst && colorPerBurst ? &shared : nullptr;
    for (int i = 0; i < count; ++i) emitAt(centre, frame, one);
}

Vec3 ParticleEmitter::unitVector() {
    // Rejection keeps the directions even over the sphere.
    for (;;) {
        Vec3 v(random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f));
        float l = glm::length(v);
        // The upper bound drops the cube's corners, which would crowd the diagonals; the lower one
        // avoids dividing by almost nothing. About half the tries pass.
        if (l > 1e-3f && l <= 1) return v / l;
    }
}

Color ParticleEmitter::pickColor() {
    return colors.empty() ? Color{} : colors[size_t(random_.range(0, int(colors.size())))];
}

float ParticleEmitter::vary(float value, float fraction) {
    return value * (1 + random_.range(-fraction, fraction));
}

void ParticleEmitter::emitAt(Vec3 centre, const Mat4& frame, const Color* burstColor) {
    Vec3 offset, away;
    // On a ring one angle gives both the place and the outward direction, and `area` is not used.
    if (ring > 0) {
        float a = random_.range(0.0f, kTurn);
        away = Vec3(std::cos(a), 0, std::sin(a));
        offset = away * ring;
    } else {
        offset =
            Vec3(random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f), random_.range(-0.5f, 0.5f)) * area;
        away = unitVector();
    }
    Vec3 birth = Vec3(frame * Vec4(centre + offset, 1));
    // Without the translation, as velocities are directions; any scale in the frame scales the
    // speeds too.
    Mat4 turn = Mat4(glm::mat3(frame));
    auto velocityFor = [&](Vec3 dir) {
        Vec3 v =
            velocity + outward * dir +
            Vec3(random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f)) * spread;
        return Vec3(turn * Vec4(v, 0));
    };
    Vec3 shared = velocityFor(away);
    gfx::Particle p;
    p.color = burstColor ? *burstColor : pickColor();
    p.life = std::max(0.05f, vary(lifetime, lifetimeSpread));
    p.size = std::max(0.005f, vary(size, sizeSpread));
    for (int k = 0; k < std::max(1, cluster); ++k) {
        if (streak > 0) {
            // One drop drawn as a short line of dots trailing behind it.
            p.velocity = shared;
            // With cluster 4 and streak 0.2 the dots sit 0, 0.05, 0.1 and 0.15 seconds of flight
            // behind the birth point, shrinking to about 0.81 of `size`.
            p.position = birth - shared * (streak * float(k) / float(std::max(1, cluster)));
            p.size = std::max(0.005f, size * (1 - 0.25f * float(k) / float(std::max(1, cluster))));
        } else {
            // The first particle keeps the shared velocity. On a ring the others keep its outward
            // direction and differ only by `spread`.
            p.velocity = k == 0 ? shared : velocityFor(ring > 0 ? away : unitVector());
            p.position = birth;
        }
        system_.emit(p);
        // Counted whether or not the system had room for the particle.
        ++emitted_;
    }
}

void ParticleEmitter::drawAll(World& world, gfx::Renderer& renderer) {
    for (ParticleEmitter* e : world.findComponents<ParticleEmitter>())
        if (e->enabled() && e->alive() > 0) renderer.drawParticles(e->system_);
}

// The names are the keys scene files use, so renaming one here breaks scenes that set it.
void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("emitting", &ParticleEmitter::emitting)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("burstEvery", &ParticleEmitter::burstEvery)
        .field("duration", &ParticleEmitter::duration)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("lifetimeSpread", &ParticleEmitter::lifetimeSpread)
        .field("colors", &ParticleEmitter::colors)
        .field("colorPerBurst", &ParticleEmitter::colorPerBurst)
        .field("size", &ParticleEmitter::size)
        .field("sizeSpread", &ParticleEmitter::sizeSpread)
        .field("area", &ParticleEmitter::area)
        .field("ring", &ParticleEmitter::ring)
        .field("burstArea", &ParticleEmitter::burstArea)
        .field("velocity", &ParticleEmitter::velocity)
        .field("spread", &ParticleEmitter::spread)
        .field("outward", &ParticleEmitter::outward)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("cluster", &ParticleEmitter::cluster)
        .field("streak", &ParticleEmitter::streak)
        .field("capacity", &ParticleEmitter::capacity)
        .field("seed", &ParticleEmitter::seed)
        .handler("Burst", &ParticleEmitter::Burst)
        .handler("Play", &ParticleEmitter::Play)
        .handler("Stop", &ParticleEmitter::Stop);
}
QE_COMPONENT(ParticleEmitter);

}  // namespace qe
