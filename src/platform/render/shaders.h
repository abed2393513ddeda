// GLSL ES 3.00 sources of the renderer's programs.
#pragma once

namespace qe::gfx::shaders {

// The water: light and foam per pixel, from the depth under it.
inline constexpr const char* kWaterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
layout(location = 5) in mat4 aInstance;  // identity unless instanced
layout(location = 9) in vec4 aInstanceTint;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uBones[32];
uniform bool uSkinned;
uniform mat4 uShadowMatrix;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform float uTime;
uniform bool uWater;
uniform vec4 uHeightArea;  // min x, min z, 1 / size x, 1 / size z
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
// Light per vertex: the shapes are smooth, and the software renderer pays
// for every line of the pixel stage at every pixel.
out vec3 vAmbient;
out vec3 vSun;
out vec3 vRim;
out float vFog;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform vec2 uFogRange;
void main() {
    // Matrix times vector only: the software renderer pays for every multiply of every vertex.
    vec4 local = vec4(aPosition, 1.0);
    vec3 localNormal = aNormal;
    if (uSkinned) {
        mat4 bone = uBones[int(aBone + 0.5)];
        local = bone * local;
        localNormal = mat3(bone) * localNormal;
    }
    vec4 world = uModel * (aInstance * local);
    if (uWater) {
        // Gentle swell: two crossing waves, calm at the edge of the fine water grid.
        vec2 h = (world.xz - uHeightArea.xy) * uHeightArea.zw;
        float calm = smoothstep(0.0, 0.08, min(min(h.x, 1.0 - h.x), min(h.y, 1.0 - h.y)));
        world.y += calm * (0.05 * sin(world.x * 0.7 + uTime * 1.3) + 0.04 * sin(world.z * 0.9 - uTime * 1.1));
    }
    vWorld = world.xyz;
    vNormal = mat3(uModel) * (mat3(aInstance) * localNormal);
    vColor = vec4(aColor.rgb * aInstanceTint.rgb, aColor.a);
    vUv = aUv * uUvScale + uUvOffset;
    vec3 n = normalize(vNormal);
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadow = uShadowMatrix * vec4(world.xyz + n * 0.07, 1.0);
    // Wrapped diffuse keeps the dark side soft, as on a painted toy.
    float diffuse = clamp((dot(n, uSunDirection) + 0.3) / 1.3, 0.0, 1.0);
    vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * 0.62;
    vSun = uSunColor * diffuse * 0.62;
    vec3 toCamera = uCamera - world.xyz;
    float facing = 1.0 - clamp(dot(n, normalize(toCamera)), 0.0, 1.0);
    vRim = facing * facing * facing * 0.18 * uSkyAmbient;
    vFog = smoothstep(uFogRange.x, uFogRange.y, length(toCamera)) * 0.9;
    gl_Position = uViewProjection * world;
}
)";

// Everything else, and the shadow pass: rigid skinning by one bone, light per
// vertex (the shapes are smooth, and the software renderer pays for each line
// of the pixel stage at every pixel).
inline constexpr const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
layout(location = 5) in mat4 aInstance;  // identity unless instanced
layout(location = 9) in vec4 aInstanceTint;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uBones[32];
uniform bool uSkinned;
uniform mat4 uShadowMatrix;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform vec4 uTint;
uniform bool uLit;
uniform bool uFogged;
uniform float uEmissive;
uniform float uGlow;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform vec2 uFogRange;
out vec3 vBase;    // all the light the sun's shadow does not touch
out vec3 vSunLit;  // the sun's share
out vec3 vShadow;
out vec2 vUv;
out float vFog;
void main() {
    // Matrix times vector only: the vertex stage runs on one thread.
    vec4 local = vec4(aPosition, 1.0);
    vec3 localNormal = aNormal;
    if (uSkinned) {
        mat4 bone = uBones[int(aBone + 0.5)];
        local = bone * local;
        localNormal = mat3(bone) * localNormal;
    }
    vec4 world = uModel * (aInstance * local);
    vec3 n = normalize(mat3(uModel) * (mat3(aInstance) * localNormal));
    vec3 albedo = aColor.rgb * aInstanceTint.rgb * uTint.rgb;
    vec3 base = albedo;
    vec3 sunLit = vec3(0.0);
    vec3 toCamera = uCamera - world.xyz;
    if (uLit) {
        // Wrapped diffuse keeps the dark side soft, as on a painted toy.
        float diffuse = clamp((dot(n, uSunDirection) + 0.3) / 1.3, 0.0, 1.0);
        float facing = 1.0 - clamp(dot(n, normalize(toCamera)), 0.0, 1.0);
        base = albedo * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * 0.62 +
               facing * facing * facing * 0.18 * uSkyAmbient;
        sunLit = albedo * uSunColor * diffuse * 0.62;
    }
    base = mix(base, albedo * 1.15, uEmissive);
    sunLit *= 1.0 - uEmissive;
    // Windows and lanterns: warm light that wins over the darkness.
    float glow = aColor.a * uGlow;
    base = mix(base, albedo * 1.25 + vec3(0.15, 0.08, 0.0), glow);
    sunLit *= 1.0 - glow;
    vBase = base;
    vSunLit = sunLit;
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.07, 1.0)).xyz;
    vUv = aUv * uUvScale + uUvOffset;
    vFog = uFogged ? smoothstep(uFogRange.x, uFogRange.y, length(toCamera)) * 0.9 : 0.0;
    gl_Position = uViewProjection * world;
}
)";

// Pixel stage for kSceneVertex, which has already put the tint's colour into both light shares, so
// only uTint.a is used here; multiplying by uTint.rgb again would tint twice. The shadow dims
// vSunLit alone: at the default strength 0.55 the factor is 0.55 * 1.6 = 0.88, so a fully shaded
// pixel keeps 0.12 of its sun and all of vBase. A strength above 0.625 would turn the sun's share
// negative. vShadow is used without a divide by w, so uShadowMatrix must be orthographic and end
// in the 0 to 1 range. Fog comes last, so it covers the texture too.
inline constexpr const char* kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vBase;
in vec3 vSunLit;
in vec3 vShadow;
in vec2 vUv;
in float vFog;
uniform vec4 uTint;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 p = vShadow;
    bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
    // One filtered tap: the hardware blends the four nearest comparisons.
    float shade = outside ? 1.0 : texture(uShadowMap, p);
    vec3 colour = vBase + vSunLit * mix(1.0, shade, uShadowStrength * 1.6);
    float alpha = uTint.a;
    if (uTextured) {
        vec4 t = texture(uTexture, vUv);
        colour *= t.rgb;
        alpha *= t.a;
    }
    fragColor = vec4(mix(colour, uFogColor, vFog), alpha);
}
)";

// The shadow pass needs depth alone, and the rasterizer writes that from gl_Position, so there is
// no colour output and nothing to compute. The vertex stage's outputs may go unread here: GLSL
// lets a vertex shader write values that the pixel stage does not declare. Since no texture is
// sampled and nothing is discarded, each triangle casts the shadow of its whole shape, even where
// its texture is see-through.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Depth is the water level minus the ground decoded from the height map: with bias -4, scale 8 and
// level 0, a red of 0.25 gives ground -2 and depth 2, and an alpha of about 0.88. Outside the map
// depth is taken as 8, which gives the plain deep colour, opaque and free of foam. Ground above
// the level gives a negative depth and full foam. The water branch reads uTexture without asking
// uTextured, so a ripple texture must be bound, and it replaces the tint's colour and alpha with
// its own. water() must run before its alpha is read.
inline constexpr const char* kWaterFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vRim;
in float vFog;
uniform vec4 uTint;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform bool uLit;
uniform bool uFogged;
uniform float uEmissive;
uniform float uGlow;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamera;
// Water
uniform bool uWater;
uniform float uTime;
uniform sampler2D uHeightMap;
uniform vec4 uHeightArea;  // min x, min z, 1 / size x, 1 / size z
uniform vec3 uHeightCode;  // bias, scale, water level
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uFoam;
out vec4 fragColor;

float sunShadow() {
    vec3 p = vShadow.xyz;  // orthographic: w is 1
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered tap: the hardware blends the four nearest comparisons.
    return texture(uShadowMap, p);
}

vec3 light(vec3 albedo, float shade) {
    return albedo * (vAmbient + vSun * mix(1.0, shade, uShadowStrength * 1.6)) + vRim;
}

vec3 water(out float alpha) {
    vec2 hUv = (vWorld.xz - uHeightArea.xy) * uHeightArea.zw;
    float ground = texture(uHeightMap, hUv).r * uHeightCode.y + uHeightCode.x;
    bool inside = hUv.x > 0.0 && hUv.x < 1.0 && hUv.y > 0.0 && hUv.y < 1.0;
    float depth = inside ? uHeightCode.z - ground : 8.0;
    vec3 colour = mix(uShallow, uDeep, smoothstep(0.2, 4.0, depth));
    // Two ripple layers drifting apart make the surface flow.
    float r1 = texture(uTexture, vUv).r;
    float r2 = texture(uTexture, vUv * 1.7 + vec2(0.31, 0.17) - uTime * vec2(0.011, -0.017)).r;
    float ripple = r1 * r2;
    colour += vec3(0.25) * smoothstep(0.32, 0.55, ripple);
    // Foam: a band at the waterline plus waves that roll in towards it.
    float edge = 1.0 - smoothstep(0.0, 0.22, depth);
    float wave = smoothstep(0.55, 0.95, sin(depth * 9.0 - uTime * 1.8)) * (1.0 - smoothstep(0.1, 0.7, depth));
    float foam = clamp(edge + wave * 0.8 * (0.6 + r1), 0.0, 1.0);
    colour = mix(colour, uFoam, foam * 0.9);
    alpha = mix(0.55, 1.0, smoothstep(0.0, 3.0, depth));
    alpha = max(alpha, foam);
    return colour;
}

void main() {
    vec4 albedo = vec4(vColor.rgb, 1.0) * uTint;
    vec3 colour;
    if (uWater) {
        vec3 n = normalize(vNormal);
        float alpha;
        vec3 w = water(alpha);
        vec3 v = normalize(uCamera - vWorld);
        vec3 h = normalize(v + uSunDirection);
        float glint = pow(max(dot(n, h), 0.0), 120.0) * 0.8;
        colour = light(w, sunShadow()) + uSunColor * glint;
        albedo.a = alpha;
    } else {
        if (uTextured) albedo *= texture(uTexture, vUv);
        colour = uLit ? light(albedo.rgb, sunShadow()) : albedo.rgb;
        colour = mix(colour, albedo.rgb * 1.15, uEmissive);
        // Windows and lanterns: warm light that wins over the darkness.
        colour = mix(colour, albedo.rgb * 1.25 + vec3(0.15, 0.08, 0.0), vColor.a * uGlow);
    }
    if (uFogged) colour = mix(colour, uFogColor, vFog);
    fragColor = vec4(colour, albedo.a);
}
)";

// The corners are already in clip space, from -1 to 1, so no camera matrix is applied; the pixel
// stage turns vNdc back into a view direction instead. As w is 1, vNdc is interpolated evenly
// across the screen, which that step relies on. Both z and w being 1 puts the depth at exactly
// 1.0, the value depth is usually cleared to, so with the depth test on it has to be
// less-or-equal: a strict less would reject the sky on untouched pixels.
inline constexpr const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform float uStars;
uniform sampler2D uClouds;
uniform vec2 uCloudOffset;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uZenith, pow(up, 0.6));
    // Under the horizon the haze of the sea.
    colour = mix(colour, uFogColor, smoothstep(0.03, -0.03, dir.y));  // as far down as kHorizonHaze
    float sunDot = max(dot(dir, uSunDirection), 0.0);
    colour += uSunColor * (pow(sunDot, 400.0) * 1.2 + pow(sunDot, 12.0) * 0.18);
    if (uStars > 0.0) {
        vec3 grid = dir * 220.0;
        vec3 cell = floor(grid);
        // A round point in a few of the cells, twinkle-free and soft edged.
        float disc = 1.0 - smoothstep(0.2, 0.5, length(grid - cell - 0.5));
        float star = step(0.993, hash(cell)) * disc * smoothstep(0.05, 0.3, dir.y);
        colour += vec3(star) * uStars * (0.6 + 0.4 * hash(cell + 7.0));
    }
    if (dir.y > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.12) * 0.18 + uCloudOffset;
        float c = texture(uClouds, uv).r;
        float cover = smoothstep(0.45, 0.75, c) * smoothstep(0.0, 0.25, dir.y);
        vec3 cloud = uCloudColor * (0.88 + 0.12 * smoothstep(0.5, 0.9, c));
        colour = mix(colour, cloud, cover * 0.9);
    }
    fragColor = vec4(colour, 1.0);
}
)";

// Contact shadows and particles: camera-facing or flat quads with a soft round falloff.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vFog = smoothstep(uFogRange.x, uFogRange.y, length(uCamera - aPosition)) * 0.9;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance of vCorner from the middle shapes the quad: alpha reaches 0 at length 1, so the
// square's corners stay invisible. A shadow at r 0.6 is at half its strength, while a particle is
// solid out to 0.55 and darkens from 1.1 to 0.85 of its colour towards the rim. Fog works
// differently on the two: particles take on the fog colour, but a shadow loses alpha, because a
// disc tinted with fog would show as a pale patch on the ground. Colours are not multiplied by
// alpha, so blending has to do it.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform bool uShadow;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (uShadow) {
        float a = (1.0 - smoothstep(0.2, 1.0, r)) * vColor.a;
        fragColor = vec4(vColor.rgb, a * (1.0 - vFog));
    } else {
        float a = (1.0 - smoothstep(0.55, 1.0, r)) * vColor.a;
        vec3 c = vColor.rgb * (1.1 - 0.25 * r);
        fragColor = vec4(mix(c, uFogColor, vFog), a);
    }
}
)";

// Edge smoothing of the finished scene: where the brightness steps sharply
// between a pixel and its corners, the pixel is blended along the edge, not
// across it. Flat areas and soft gradients are copied as drawn.
inline constexpr const char* kSmoothVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
void main() {
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// Pixels are left alone unless the brightness range reaches 0.04 or 12 percent of the brightest
// sample: at 0.9 it takes a step of 0.108. Take an edge with 1 on the left and 0 on the right:
// along is (0, 2), damp is 0.06, and 2 / 0.06 is clamped to 8, so the wide taps sit 4 pixels up
// and down the edge and the narrow ones 1.33. The floor of 1/128 keeps the division finite when
// the corners are black. uTexel must be one over the frame's size, and uFrame needs linear
// filtering, as the taps fall between texels.
inline constexpr const char* kSmoothFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(uFrame, p, 0).rgb;
    float m = luma(centre);
    float nw = luma(texelFetch(uFrame, p + ivec2(-1, 1), 0).rgb);
    float ne = luma(texelFetch(uFrame, p + ivec2(1, 1), 0).rgb);
    float sw = luma(texelFetch(uFrame, p + ivec2(-1, -1), 0).rgb);
    float se = luma(texelFetch(uFrame, p + ivec2(1, -1), 0).rgb);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // The edge runs across the steepest change of brightness; long and straight edges blend further.
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 near = 0.5 * (texture(uFrame, uv - along / 6.0).rgb + texture(uFrame, uv + along / 6.0).rgb);
    vec3 far = 0.5 * near + 0.25 * (texture(uFrame, uv - along * 0.5).rgb + texture(uFrame, uv + along * 0.5).rgb);
    // A wide blend brighter or darker than all the neighbours crossed another edge: keep the narrow one.
    float f = luma(far);
    fragColor = vec4(f < lo || f > hi ? near : far, 1.0);
}
)";

// Positions are in pixels with y counted up from the bottom: on a 1280 by 720 screen the point
// (640, 180) becomes (0, -0.5). The clip rectangle is passed on unscaled and later compared with
// gl_FragCoord, so uScreen must equal the viewport's size and the viewport must start at 0, 0;
// otherwise shapes and their clipping drift apart. The flat outputs take their value from a single
// vertex of each triangle, so all the vertices of one shape must carry the same half size, shape
// and clip. Colours are interpolated, which allows gradients.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalfSize;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aBorderColor;
layout(location = 7) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec4 vShape;
out vec4 vColor;
out vec4 vBorderColor;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vShape = aShape;
    vColor = aColor;
    vBorderColor = aBorderColor;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape holds the corner radius, border width, edge softness and texture slot. roundedBox gives a
// signed distance, negative inside: for half size (50, 20) and radius 8, the point (50, 0) gives
// 0, where coverage is one half, and the middle gives -20. A border of width 2 starts at distance
// -2. Softness must be above 0, since smoothstep needs two different edges. The untextured test
// reads vShape.w and not slot, because int(-1 + 0.5) truncates to 0, a real slot. The samplers are
// picked by branches because GLSL ES 3.00 allows only constant indices into sampler arrays.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec4 vShape;
in vec4 vColor;
in vec4 vBorderColor;
flat in vec4 vClip;
uniform sampler2D uTextures[4];
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec2 f = gl_FragCoord.xy;
    if (f.x < vClip.x || f.y < vClip.y || f.x > vClip.z || f.y > vClip.w) discard;
    float d = roundedBox(vLocal, vHalfSize, vShape.x);
    float soft = vShape.z;
    float coverage = 1.0 - smoothstep(-soft, soft, d);
    vec4 colour = vColor;
    if (vShape.y > 0.0) colour = mix(colour, vBorderColor, smoothstep(-0.5, 0.5, d + vShape.y));
    int slot = int(vShape.w + 0.5);
    if (vShape.w >= -0.5) {
        vec4 t;
        if (slot == 0) t = texture(uTextures[0], vUv);
        else if (slot == 1) t = texture(uTextures[1], vUv);
        else if (slot == 2) t = texture(uTextures[2], vUv);
        else t = texture(uTextures[3], vUv);
        colour *= t;
    }
    fragColor = vec4(colour.rgb, colour.a * coverage);
    if (fragColor.a <= 0.0) discard;
}
)";

// The interface's own picture laid over the frame (on the smoothing's vertex stage): its
// colours are already multiplied by their cover.
inline constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uLayer;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace qe::gfx::shaders
