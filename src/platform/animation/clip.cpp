/*
 * Keeps each curve as ready-made cubic segments, so sampling needs just a segment search and one
 * polynomial per component, whatever the interpolation. Adding a key stores its floats and then
 * refits the segments that the key affects, so a curve can be sampled between any two additions. A
 * clip joins curves with a time-ordered event list and, unless a length was set, lasts until the
 * latest key or event.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qe::anim {

namespace {
constexpr int kCoefficients = 4;
}

Curve::Curve(std::string path, std::string property, ValueType type, Interp interp)
    : path_(std::move(path)),
      property_(std::move(property)),
      type_(type),
      // A switch cannot be halfway on.
      interp_(type == ValueType::Bool ? Interp::Step : interp),
      width_(componentCount(type)) {}

Curve& Curve::key(float time, const Value& value) {
    if (typeOf(value) != type_) {
        throw std::invalid_argument("key of type " + std::string(typeName(typeOf(value))) + " on a " +
                                    std::string(typeName(type_)) + " curve");
    }
    // Written as a negated test so that NaN, which compares false with everything, is refused as
    // well.
    if (!times_.empty() && !(time > times_.back())) {
        throw std::invalid_argument("key times must increase");
    }
    times_.push_back(time);
    values_.resize(values_.size() + width_);
    // The new key starts with slope 0, so the curve ends flat until a later key gives this one a
    // right-hand neighbour.
    tangents_.resize(values_.size(), 0.0f);
    toFloats(value, values_.data() + values_.size() - width_);
    int n = keyCount();
    if (n >= 2) {
        cubics_.resize((n - 1) * width_ * kCoefficients);
        inverseSpans_.push_back(1.0f / (times_[n - 1] - times_[n - 2]));
    }
    // The key before the newest now has neighbours on both sides, so its slope changes, and with
    // it the segments on either side. The slope must be updated first because both fits read it.
    if (n >= 3) {
        updateTangent(n - 2);
        updateSegment(n - 3);
    }
    if (n >= 2) updateSegment(n - 2);
    return *this;
}

void Curve::updateSegment(int i) {
    float h = times_[i + 1] - times_[i];
    for (int c = 0; c < width_; ++c) {
        float p0 = values_[i * width_ + c];
        float p1 = values_[(i + 1) * width_ + c];
        float* k = &cubics_[(i * width_ + c) * kCoefficients];
        k[3] = p0;
        if (interp_ == Interp::Step) {
            k[0] = k[1] = k[2] = 0;
        } else if (interp_ == Interp::Linear) {
            k[0] = k[1] = 0;
            k[2] = p1 - p0;
        } else {
            // Hermite basis gathered by powers of s.
            float m0 = h * tangents_[i * width_ + c];
            // Slopes are per second but the cubic runs over 0..1, hence the factor h. From 0 to 1
            // with flat ends the coefficients are -2, 3, 0, 0, which gives 0.5 halfway.
            float m1 = h * tangents_[(i + 1) * width_ + c];
            k[0] = 2 * p0 - 2 * p1 + m0 + m1;
            k[1] = -3 * p0 + 3 * p1 - 2 * m0 - m1;
            k[2] = m0;
        }
    }
}

// Catmull-Rom slopes, limited so that each segment stays monotone: eased, with no overshoot.
void Curve::updateTangent(int i) {
    float dtLeft = times_[i] - times_[i - 1];
    float dtRight = times_[i + 1] - times_[i];
    for (int c = 0; c < width_; ++c) {
        float p0 = values_[(i - 1) * width_ + c];
        float p1 = values_[i * width_ + c];
        float p2 = values_[(i + 1) * width_ + c];
        float slopeLeft = (p1 - p0) / dtLeft;
        float slopeRight = (p2 - p1) / dtRight;
        float m = 0.0f;
        // Slopes of opposite sign, or a flat side, leave m at 0, which is what flattens turning
        // points.
        if (slopeLeft * slopeRight > 0.0f) {
            constexpr float kMonotoneLimit = 3.0f;
            m = (p2 - p0) / (dtLeft + dtRight);
            // For values 0, 1, 11 at times 0, 1, 2 the slopes are 1 and 10; the average 5.5 is cut
            // to 3.
            float limit = kMonotoneLimit * std::min(std::fabs(slopeLeft), std::fabs(slopeRight));
            m = std::clamp(m, -limit, limit);
        }
        tangents_[i * width_ + c] = m;
    }
}

void Curve::sample(float time, float* out) const {
    int n = keyCount();
    if (n == 0) {
        std::fill(out, out + width_, 0.0f);
        return;
    }
    // Short loops: a library copy call costs more than the copy of at most four floats.
    if (n == 1 || time <= times_.front()) {
        for (int c = 0; c < width_; ++c) out[c] = values_[c];
        return;
    }
    if (time >= times_.back()) {
        for (int c = 0; c < width_; ++c) out[c] = values_[(n - 1) * width_ + c];
        return;
    }
    // The returns above leave a time between the first and last key, so the scan needs no bounds
    // check. In both searches a time exactly on a key selects the segment that starts there.
    int i = 0;
    constexpr int kScanLimit = 8;  // a straight scan of a few keys beats halving
    if (n <= kScanLimit) {
        while (times_[i + 1] <= time) ++i;
    } else {
        i = static_cast<int>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
    }
    float t = (time - times_[i]) * inverseSpans_[i];
    const float* k = &cubics_[i * width_ * kCoefficients];
    for (int c = 0; c < width_; ++c, k += kCoefficients) out[c] = ((k[0] * t + k[1]) * t + k[2]) * t + k[3];
}

Value Curve::valueAt(float time) const {
    float buffer[4];
    sample(time, buffer);
    return fromFloats(type_, buffer);
}

Curve& Clip::addCurve(std::string path, std::string property, ValueType type, Interp interp) {
    // The reference points into a vector, so a further addCurve may invalidate it.
    return curves_.emplace_back(std::move(path), std::move(property), type, interp);
}

void Clip::addEvent(Event event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const Event& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float Clip::length() const {
    // A negative length_ means none was set; a set length wins even if keys run past it.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const Curve& c : curves_) end = std::max(end, c.endTime());
    if (!events_.empty()) end = std::max(end, events_.back().time);
    return end;
}

}  // namespace qe::anim
