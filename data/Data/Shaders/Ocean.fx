// Ocean: the rolling sea and the pictures projected onto it.
//
// "Ocean" and "OceanFogged" shade the wave patches: their own normals with
// the ripples of the animated normal map (stage 0) over them; the scene's
// reflection (stage 2, drawn from the mirrored eye with the same projection,
// read where the pixel lies on the screen and shifted by the ripples) over
// the cube map's sky (stage 1) where it holds nothing, scaled by refPow and
// weighed by a Fresnel term; the deep colour waterColor brightening toward
// waterColor2 on the crests, lit by the sun, which adds its glints; foam
// (stage 3) on the highest crests by penaPow; and in "OceanFogged" the fog
// from fog_begin over fog_dist units of view depth.
//
// "OceanProj" and "OceanProj2Layer" draw the same patches again with a
// picture (stage 0) laid from above: centred at (proj_x, proj_z), proj_size
// units wide, turned by proj_angle radians, transparent outside (the stage
// borders in black). "OceanProj2Layer" lays it over a second picture
// (stage 1) tiled proj_tile times across the square.

// sun_vec is of unit length (the node sets the sun's direction).
float4x4 view_proj_matrix;
float4x4 loc_matrix;
float4x4 mView;
float4 view_position;
float3 sun_vec = {0.9361, 0.0872, 0.3407};
float3 waterColor = {0.043, 0.102, 0.098};
float3 waterColor2 = {0.42, 0.525, 0.624};
float refPow = 1.0;
float penaPow = 0.15;
float3 fog_color = {1, 1, 1};
float fog_dist = 50.0;
float fog_begin = 25.0;
float proj_x = 0.0;
float proj_z = 0.0;
float proj_size = 5.0;
float proj_angle = 0.0;
float proj_tile = 1.0;

// The normal map for the sea, the projected picture for the projections.
sampler FirstMap : 0;
samplerCUBE EnvMap : 1;
sampler SecondLayer : 1;
sampler Reflection : 2;
sampler Foam : 3;

vertexshader SeaVS %{
  in vec4 position;
  in vec3 normal;
  in vec2 texcoord0;
  out vec3 worldPos;
  out vec3 waveNormal;
  out vec2 uv;
  out vec2 pictureAt;
  out vec3 screenPos;
  out float viewDepth;
  out float crest;
  // The projections lie exactly on the sea they are drawn over.
  invariant gl_Position;

  // Where the projected picture lies under a point of the sea: the picture's
  // square turned by proj_angle about its centre. It is affine in the
  // position, so it is found per vertex.
  vec2 PictureAt(vec2 at) {
    vec2 local = at - vec2(proj_x, proj_z);
    float c = cos(proj_angle), s = sin(proj_angle);
    vec2 turned = vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    return turned / max(proj_size, 0.001) + 0.5;
  }

  void main() {
    vec4 world = position * loc_matrix;
    worldPos = world.xyz;
    waveNormal = normal;
    uv = texcoord0;
    pictureAt = PictureAt(world.xz);
    crest = position.y;
    viewDepth = (world * mView).z;
    gl_Position = position * view_proj_matrix;
    screenPos = gl_Position.xyw;
  }
%}

pixelshader SeaPS %{
  in vec3 worldPos;
  in vec3 waveNormal;
  in vec2 uv;
  in vec3 screenPos;
  in float viewDepth;
  in float crest;
  out vec4 color;

  // Units of sea per repeat of the normal map.
  const float kRipple = 19.0;

  vec2 Slope(vec2 at) {
    vec3 n = texture(FirstMap, at).xyz * 2.0 - 1.0;
    return n.xy / max(n.z, 0.2);
  }

  // The glint's power 160 as products of squares (x^128 x^32).
  float Glint(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
    float x64 = x32 * x32;
    return x64 * x64 * x32;
  }

  void main() {
    vec3 toEye = view_position.xyz - worldPos;
    float distance = length(toEye);
    vec3 V = toEye / max(distance, 0.001);
    vec2 ripple = Slope(worldPos.xz / kRipple) * 0.35 * (30.0 / (distance + 30.0));
    vec3 N = normalize(normalize(waveNormal) + vec3(ripple.x, 0.0, ripple.y));

    vec3 R = reflect(-V, N);
    R.y = abs(R.y);
    vec3 sky = texture(EnvMap, R).rgb;
    vec2 screen = screenPos.xy / screenPos.z;
    vec2 at = vec2(screen.x, -screen.y) * 0.5 + 0.5 + N.xz * 0.04;
    vec4 mirrored = texture(Reflection, clamp(at, vec2(0.001), vec2(0.999)));
    vec3 reflected = mix(sky, mirrored.rgb, mirrored.a) * refPow;

    float grazing = 1.0 - max(dot(N, V), 0.0);
    float grazing2 = grazing * grazing;
    float fresnel = clamp(0.02 + 0.98 * (grazing2 * grazing2 * grazing), 0.0, 1.0);
    float rise = clamp(crest * 2.0 + 0.5, 0.0, 1.0);
    vec3 body = mix(waterColor, waterColor2, 0.45 * rise) * (0.45 + 0.55 * max(dot(N, sun_vec), 0.0));
    vec3 colour = mix(body, reflected, fresnel);
    float foam = clamp((crest - 0.12) * 6.0, 0.0, 1.0) * penaPow;
    colour = mix(colour, texture(Foam, uv * 2.0).rgb * 1.6, clamp(foam, 0.0, 1.0));
    colour += vec3(1.0, 0.93, 0.8) * Glint(max(dot(R, sun_vec), 0.0)) * 1.2;
#if FOG
    float fog = clamp((viewDepth - fog_begin) / max(fog_dist, 0.001), 0.0, 1.0);
    colour = mix(colour, fog_color, fog);
#endif
    color = vec4(colour, 1.0);
  }
%}

pixelshader ProjectionPS %{
  in vec3 waveNormal;
  in vec2 pictureAt;
  out vec4 color;

  void main() {
    vec4 picture = texture(FirstMap, pictureAt);
    float light = 0.55 + 0.45 * max(dot(normalize(waveNormal), sun_vec), 0.0);
#if SECOND_LAYER
    vec2 at = pictureAt;
    float inside = step(0.0, at.x) * step(at.x, 1.0) * step(0.0, at.y) * step(at.y, 1.0);
    vec3 under = texture(SecondLayer, at * proj_tile).rgb;
    color = vec4(mix(under, picture.rgb, picture.a) * light, max(picture.a, 0.6 * inside));
#else
    color = vec4(picture.rgb * light, picture.a);
#endif
  }
%}

technique Ocean {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = SeaPS;
    Define FOG = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique OceanFogged {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = SeaPS;
    Define FOG = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique OceanProj {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = ProjectionPS;
    Define SECOND_LAYER = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique OceanProj2Layer {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = ProjectionPS;
    Define SECOND_LAYER = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
