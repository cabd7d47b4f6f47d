/*
 * Holds the shader texts for meshes, shadows, sky, water, particles, picture passes and the
 * interface, many of them as parts to be joined into one source. Vertex parts that call
 * instanceModel() go after kInstanceModel, which brings the #version line. The sky, mesh, water
 * and particle fragment mains go after kSkyFunction, which has no #version line, so one must be
 * put before it. The mesh main also needs kLightingFunction between the two, with SHADOWS and
 * LAMPS defined ahead of it. Attribute locations and uniform names are the contract with the C++
 * side, so a change here needs the same change there.
 */
#pragma once

// GLSL 3.30 sources of the OpenGL renderer. Colours are used as they are (no gamma
// conversion), as the game's colours were chosen on screen.
namespace eng::glsl {

// The sky's colour in a world direction; shared by the sky and the water's reflection.
inline constexpr const char* kSkyFunction = R"(
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColor;
uniform float uSunSize;       // radians, 0 for no disk
uniform int uFogMode;         // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;      // density, start, end

vec3 skyColor(vec3 dir) {
    float y = dir.y;
    vec3 up = mix(uHorizonColor.rgb, uSkyColor.rgb, pow(clamp(y, 0.0, 1.0), 0.6));
    vec3 down = mix(uHorizonColor.rgb, uGroundColor.rgb, pow(clamp(-y * 4.0, 0.0, 1.0), 0.5));
    vec3 color = y >= 0.0 ? up : down;
    vec3 toSun = -uSunDirection;
    float facing = dot(dir, toSun);
    if (uSunSize > 0.0 && length(uSunColor) > 0.0) {
        float edge = cos(uSunSize);
        float disk = smoothstep(edge, mix(edge, 1.0, 0.3), facing);
        float glow = pow(max(facing, 0.0), 48.0) * 0.35;
        vec3 sun = min(uSunColor, vec3(1.0)) * 0.5 + vec3(0.5);
        color = mix(color, sun, clamp(disk + glow, 0.0, 1.0) * step(0.0, y + 0.02));
    }
    if (uFogMode != 0) color = mix(color, uFogColor.rgb, exp(-abs(y) * 10.0));
    return color;
}

float fogAmount(float dist) {
    if (uFogMode == 1) return clamp((dist - uFogParams.y) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return 1.0 - exp(-uFogParams.x * dist);
    if (uFogMode == 3) { float d = uFogParams.x * dist; return 1.0 - exp(-d * d); }
    return 0.0;
}
)";

// Lights of lit surfaces: the sun with its shadow, hemisphere ambient, point and spot lamps.
// The renderer builds one program for each of SHADOWS and LAMPS being 0 or 1: the software
// renderer pays for a loop or a shadow lookup on every pixel even when it does nothing.
inline constexpr const char* kLightingFunction = R"(
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#if LAMPS
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, w = range
uniform vec4 uLightColor[8];      // rgb times intensity, w = cosine of the spot's half angle (-2 for a point light)
uniform vec4 uLightDirection[8];  // xyz for spots
#endif
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform int uWideShadowEdges;

float sunShadow(vec3 worldPos, vec3 normal) {
    // Pushed off the surface along its normal against shadow acne.
    vec4 p = uShadowMatrix * vec4(worldPos + normal * uShadowTexel * 1.5, 1.0);
    vec3 c = p.xyz / p.w;
    // Two lookups about a texel apart (four at the best quality), each blending four texels'
    // results (the comparison sampler's linear filter): a soft edge without steps. (A branch
    // that looks further only near an edge costs the software renderer more than it saves.)
    vec2 texel = vec2(1.0 / float(textureSize(uShadowMap, 0).x));
    float z = c.z - 0.0015;
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-0.6, -0.9) * texel, z)) +
                texture(uShadowMap, vec3(c.xy + vec2(0.6, 0.9) * texel, z));
    if (uWideShadowEdges == 1) {
        sum += texture(uShadowMap, vec3(c.xy + vec2(0.9, -0.6) * texel, z)) +
               texture(uShadowMap, vec3(c.xy + vec2(-0.9, 0.6) * texel, z));
        sum *= 0.5;
    }
    sum *= 0.5;
    // Outside the shadow map's box there is no shadow.
    vec2 inside = step(vec2(0.0), c.xy) * step(c.xy, vec2(1.0));
    return mix(1.0, sum, inside.x * inside.y * step(c.z, 1.0));
}
#endif

// roughness 0 is polished (a small bright highlight), 1 matt (none).
vec3 lightSurface(vec3 base, vec3 worldPos, vec3 n, float receiveShadows, float roughness) {
    vec3 toSun = -uSunDirection;
    float ndl = max(dot(n, toSun), 0.0);
#if SHADOWS
    float shadow = mix(1.0, sunShadow(worldPos, n), receiveShadows);
#else
    float shadow = 1.0;
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPosition - worldPos);
    vec3 h = normalize(toSun + v);
    float shininess = exp2(10.0 * (1.0 - roughness)) + 2.0;
    float spec = pow(max(dot(n, h), 0.0), shininess) * 0.24 * (1.0 - roughness) * ndl * shadow;
    vec3 light = ambient + uSunColor * (ndl * shadow);
#if LAMPS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPosition[i].xyz - worldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 0.0001);
        float fall = clamp(1.0 - dist / max(uLightPosition[i].w, 0.001), 0.0, 1.0);
        fall *= fall;
        if (uLightColor[i].w > -1.5) {
            float c = dot(-l, uLightDirection[i].xyz);
            fall *= smoothstep(uLightColor[i].w, mix(uLightColor[i].w, 1.0, 0.2), c);
        }
        light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * fall);
    }
#endif
    return base * light + uSunColor * spec;
}
)";

// The start of the mesh, shadow and water vertex shaders. #version has to be the first thing in a
// shader, so nothing but blanks or comments may go before this part. The model matrix arrives as
// four per-instance vec4s, which the mat4 constructor takes as columns, so the instance buffer
// must hold it column by column with the translation in iModel3. Locations 1 to 3 are left free
// for the other vertex attributes of kMeshVertex, and 8 to 10 for its other instance data.
inline constexpr const char* kInstanceModel = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
)";

// Follows kInstanceModel. For the normal, a scale of (2, 1, 1) turns (1, 1, 0) into (0.25, 1, 0)
// by the division and (0.5, 1, 0) by the matrix, which is square to the stretched surface again;
// the 1e-12 floor covers an axis scaled to zero. The result is not of unit length, so the fragment
// shader normalises it. World-laid textures ignore aUv and take the plane the normal faces most,
// with ties going to y, then x: a floor uses xz, and a tiling of 0.5 repeats the picture every 2
// units. vFlags is the same at every vertex of an instance, so interpolation leaves it unchanged.
inline constexpr const char* kMeshVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;  // rgb, w: texture laid in the world's axes
layout(location = 10) in vec4 iParams;   // tiling, unlit, receives shadows, roughness
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vEmission;
out vec3 vFlags;
void main() {
    mat4 model = instanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // The inverse transpose of a rotation-and-scale matrix is the matrix over the squared
    // scales; much cheaper than inverting per vertex (vertices are shaded on one thread).
    mat3 m = mat3(model);
    vec3 squaredScale = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(squaredScale, vec3(1e-12)));
    vColor = aColor * iColor;
    if (iEmission.w > 0.5) {
        vec3 a = abs(vNormal);
        vUv = (a.y >= a.x && a.y >= a.z ? world.xz : a.x >= a.z ? world.zy : world.xy) * iParams.x;
    } else {
        vUv = aUv * iParams.x;
    }
    vEmission = iEmission.rgb;
    vFlags = iParams.yzw;
    gl_Position = uViewProjection * world;
}
)";

// Follows kSkyFunction and kLightingFunction, which declare the fog and camera uniforms used here.
// The normal is flipped on back faces before the normal map is applied, so both sides of a
// double-sided mesh are lit from their own side. In mappedNormal both directions share one scale,
// taken from the longer, which keeps their proportions; the 1e-20 floor covers texture coordinates
// that do not change. A map texel of (0.5, 0.5, 1) decodes to (0, 0, 1) and gives back the surface
// normal. Unlit surfaces skip the lights but still get emission and fog, and fog comes last so
// that it also covers the glow.
inline constexpr const char* kMeshFragmentMain = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vEmission;
in vec3 vFlags;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform sampler2D uNormalMap;
uniform int uHasNormalMap;
out vec4 fragColor;

// The normal map's normal turned into the world, along the surface's texture directions as
// the screen-space changes of position and texture coordinates give them (no tangents needed).
vec3 mappedNormal(vec3 n) {
    vec3 dp1 = dFdx(vWorldPos), dp2 = dFdy(vWorldPos);
    vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    return normalize(mat3(t * scale, b * scale, n) * m);
}

void main() {
    vec4 base = vColor;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasNormalMap == 1) n = mappedNormal(n);
    vec3 color = vFlags.x > 0.5 ? base.rgb : lightSurface(base.rgb, vWorldPos, n, vFlags.y, vFlags.z);
    color += vEmission;
    color = mix(color, uFogColor.rgb, fogAmount(distance(uCameraPosition, vWorldPos)));
    fragColor = vec4(color, base.a);
}
)";

// Follows kInstanceModel and reads just the position and the model matrix, so it can draw from the
// same vertex and instance buffers as the lit meshes. uViewProjection has to be the light's matrix
// here, and its depths must agree with those uShadowMatrix gives in sunShadow, or shadows shift
// away from what casts them.
inline constexpr const char* kShadowVertex = R"(
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (instanceModel() * vec4(aPosition, 1.0));
}
)";

// The depth test and depth write happen without any shader output, so an empty main is enough. No
// texture is read and nothing is discarded, so a mesh casts the shadow of its whole shape, even
// where its picture is transparent.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen, for the sky and the picture passes.
inline constexpr const char* kFullScreenVertex = R"(#version 330 core
uniform float uDepth;  // 1 puts it behind everything drawn (the sky), 0 for picture passes
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, uDepth, 1.0);
}
)";

inline constexpr const char* kSkyFragmentMain = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // without the camera's position
uniform float uCloudCover;            // 0 a clear sky, 1 overcast
uniform float uTime;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// Clouds on a sheet high above, drifting slowly, thinning towards the horizon; lit where
// they are near the sun.
vec3 withClouds(vec3 color, vec3 dir) {
    if (uCloudCover <= 0.0 || dir.y <= 0.0) return color;
    vec2 p = dir.xz / (dir.y + 0.15) * 1.4 + vec2(uTime * 0.004, uTime * 0.002);
    float d = (valueNoise(p) * 0.5 + valueNoise(p * 2.03 + 7.1) * 0.25 +
               valueNoise(p * 4.11 + 3.7) * 0.125) / 0.875;
    float edge = 1.0 - uCloudCover;
    float cover = smoothstep(edge, edge + 0.25, d) * smoothstep(0.0, 0.18, dir.y);
    float facing = max(dot(dir, -uSunDirection), 0.0);
    vec3 cloud = mix(vec3(0.72, 0.75, 0.8), vec3(1.0), smoothstep(edge, 1.0, d)) +
                 min(uSunColor, vec3(1.0)) * pow(facing, 6.0) * 0.25;
    return mix(color, min(cloud, vec3(1.0)), cover * 0.92);
}

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    fragColor = vec4(withClouds(skyColor(dir), dir), 1.0);
}
)";

// Follows kInstanceModel. The waves are computed from world x and z, so pieces of water side by
// side meet without a step, and the height is added along the world's y whatever the model matrix
// does. Each swell is a * sin(phase), so its slope is a * k * cos(phase) along its direction, and
// the normal is (-slope x, 1, -slope z). With a wave height of 1 the three amplitudes are about
// 0.31, 0.20 and 0.13, so the surface stays within 0.64 of its rest level. Shorter swells travel
// slower, by the root of their scale. uWaveLength is a divisor and must not be 0.
inline constexpr const char* kWaterVertex = R"(
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
uniform float uWaveSpeed;
out vec3 vWorldPos;
out vec3 vNormal;

// Three crossing swells; returns the height and its slope along x and z.
vec3 waves(vec2 p) {
    vec3 sum = vec3(0.0);
    vec2 dirs[3] = vec2[3](vec2(1.0, 0.3), vec2(-0.4, 1.0), vec2(0.7, -0.8));
    float scales[3] = float[3](1.0, 0.63, 0.41);
    for (int i = 0; i < 3; ++i) {
        vec2 d = normalize(dirs[i]);
        float k = 6.2831853 / (uWaveLength * scales[i]);
        float a = uWaveHeight * 0.5 * scales[i] / 1.6;
        float phase = k * (dot(d, p) - uWaveSpeed * uTime * sqrt(scales[i]));
        sum.x += a * sin(phase);
        sum.yz += a * k * cos(phase) * d;
    }
    return sum;
}

void main() {
    mat4 model = instanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 w = waves(world.xz);
    world.y += w.x;
    vWorldPos = world.xyz;
    vNormal = normalize(vec3(-w.y, 1.0, -w.z));
    gl_Position = uViewProjection * world;
}
)";

// Follows kSkyFunction, for skyColor and fogAmount. It declares uCameraPosition and uAmbientSky
// itself, so it cannot be joined with kLightingFunction, which declares them too. The ripples tilt
// the normal but move no vertex. Fresnel decides both the share of reflected sky and the alpha:
// looking straight down it is 0.04, so an opacity of 0.6 becomes about 0.62, while at a grazing
// angle it reaches 1 and the water is an opaque mirror of the sky. The glint is added after that
// mix, so it shows at full strength at each angle.
inline constexpr const char* kWaterFragmentMain = R"(
in vec3 vWorldPos;
in vec3 vNormal;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec4 uShallowColor;
uniform vec4 uDeepColor;
uniform float uOpacity;
uniform float uTime;
out vec4 fragColor;
void main() {
    // Small ripples on top of the swells catch the sun.
    vec2 p = vWorldPos.xz;
    vec3 ripple = vec3(sin(p.x * 1.7 + uTime * 1.9) + sin(p.y * 2.3 - uTime * 1.3),
                       0.0,
                       cos(p.y * 1.9 + uTime * 1.6) + cos((p.x + p.y) * 1.1 - uTime)) * 0.04;
    vec3 n = normalize(vNormal + ripple);
    vec3 toEye = uCameraPosition - vWorldPos;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.0001);
    float facing = max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
    vec3 reflected = skyColor(reflect(-v, n));
    vec3 body = mix(uDeepColor.rgb, uShallowColor.rgb, facing * 0.6);
    vec3 toSun = -uSunDirection;
    body *= uAmbientSky * 0.6 + uSunColor * max(dot(n, toSun), 0.0) * 0.6;
    vec3 color = mix(body, reflected, fresnel);
    float glint = pow(max(dot(reflect(-v, n), toSun), 0.0), 240.0);
    color += uSunColor * glint * 1.5;
    color = mix(color, uFogColor.rgb, fogAmount(dist));
    fragColor = vec4(color, mix(uOpacity, 1.0, fresnel));
}
)";

// A whole shader with its own attribute layout, which does not match the meshes'. Each instance is
// a quad spread along the camera's right and up directions, so it always faces the view; both must
// be unit vectors for the size to be in world units. The corners are expected at -0.5 and 0.5,
// which gives texture coordinates of 0 and 1. For example, size 2 and corner (0.5, 0.5) move the
// point 1 to the right and 1 up from the centre.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;   // world position and size
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vec3 world = iCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCenterSize.w;
    vUv = aCorner + vec2(0.5);
    vColor = iColor;
    vWorldPos = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Follows kSkyFunction for the fog, and declares uCameraPosition itself because kLightingFunction
// is not part of this program. Particles take no light or shadow: their colour is the instance's,
// times the texture if there is one. Fog changes the colour and leaves the alpha alone, so a
// distant particle takes on the fog's colour rather than turning transparent.
inline constexpr const char* kParticleFragmentMain = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture == 1) c *= texture(uTexture, vUv);
    else c.a *= smoothstep(0.5, 0.15, length(vUv - vec2(0.5)));
    c.rgb = mix(c.rgb, uFogColor.rgb, fogAmount(distance(uCameraPosition, vWorldPos)));
    fragColor = c;
}
)";

// Copies a picture, taking four taps around each pixel (blur iterations and down/upsizing).
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uSource;
uniform vec2 uTexel;     // one source pixel in texture coordinates
uniform float uOffset;   // in source pixels
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec2 o = uTexel * uOffset;
    fragColor = 0.25 * (texture(uSource, uv + vec2(-o.x, -o.y)) + texture(uSource, uv + vec2(o.x, -o.y)) +
                        texture(uSource, uv + vec2(-o.x, o.y)) + texture(uSource, uv + vec2(o.x, o.y)));
}
)";

// Edge smoothing over the finished picture: where the brightness changes sharply, the pixel
// is blended along the edge's direction, found from the brightness of its four diagonal
// neighbours.
inline constexpr const char* kEdgeSmoothingFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uSource, 0) - 1;
    vec3 centre = texelFetch(uSource, p, 0).rgb;
    float m = brightness(centre);
    float nw = brightness(texelFetch(uSource, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = brightness(texelFetch(uSource, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = brightness(texelFetch(uSource, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = brightness(texelFetch(uSource, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float low = min(m, min(min(nw, ne), min(sw, se)));
    float high = max(m, max(max(nw, ne), max(sw, se)));
    // Across the brightness gradient is along the edge.
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0) * uTexel;
    vec2 uv = (vec2(p) + 0.5) * uTexel;
    vec3 blended = 0.5 * (texture(uSource, uv - along / 6.0).rgb + texture(uSource, uv + along / 6.0).rgb);
    // Flat areas keep their pixel.
    float edge = step(max(0.04, high * 0.12), high - low);
    fragColor = vec4(mix(centre, blended, edge), 1.0);
}
)";

// Turns pixels into clip space and flips y, as OpenGL's points up. On a 1920 by 1080 screen (0, 0)
// becomes (-1, 1), (960, 540) the centre and (1920, 1080) becomes (1, -1). uScreenSize must be in
// the same units as the positions and must not be 0. Everything gets depth 0, so what lies on top
// has to come from the order of drawing.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;   // screen pixels, origin top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// The texture is read for every pixel, with no switch to turn it off as the meshes have, so a
// plain coloured shape needs an opaque white texel to show its own colour. Alpha is multiplied as
// well, so a vertex alpha of 0.5 halves the picture's opacity; the colour is not multiplied by
// alpha here, which the blend function has to allow for.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace eng::glsl
