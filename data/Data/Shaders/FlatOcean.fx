// FlatOcean: the flat sea. The ripples come from the animated normal map
// (stage 0) laid over the world at two scales and calmed with distance; the
// surface mirrors the scene's reflection (stage 2, drawn from the mirrored
// eye with the same projection, so it is read where the pixel lies on the
// screen and shifted by the ripples) over the sky of the cube map (stage 1)
// where the reflection holds nothing, by a Fresnel term scaled by
// freshnelK; the rest is the water colour lit by the sun, which also adds
// its glints. "FlatOceanBlend" lets the sea show through by power.

// sun_vec is of unit length (the node sets the sun's direction).
float4x4 view_proj_matrix;
float4x4 loc_matrix;
float4 view_position;
float3 sun_vec = {0.3407, 0.0872, 0.9361};
float3 waterColor = {0.07, 0.57, 0.86};
float power = 1.0;
float freshnelK = 1.0;
float bump_scale = 1.0;

sampler NormalMap : 0;
samplerCUBE EnvMap : 1;
sampler Reflection : 2;

vertexshader SeaVS %{
  in vec4 position;
  out vec3 worldPos;
  out vec3 screenPos;
  void main() {
    worldPos = (position * loc_matrix).xyz;
    gl_Position = position * view_proj_matrix;
    screenPos = gl_Position.xyw;
  }
%}

pixelshader SeaPS %{
  in vec3 worldPos;
  in vec3 screenPos;
  out vec4 color;

  // Units of sea per repeat of the normal map, broad and fine.
  const float kBroad = 61.0;
  const float kFine = 23.0;

  // The surface's rise along the map's u and v, negated.
  vec2 Slope(vec2 at) {
    vec3 n = texture(NormalMap, at).xyz * 2.0 - 1.0;
    return n.xy / max(n.z, 0.2);
  }

  // The glint's power 180 as products of squares (x^128 x^32 x^16 x^4).
  float Glint(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
    float x64 = x32 * x32;
    return x64 * x64 * x32 * x16 * x4;
  }

  void main() {
    vec3 toEye = view_position.xyz - worldPos;
    float distance = length(toEye);
    vec3 V = toEye / max(distance, 0.001);
    vec2 slope = Slope(worldPos.xz / kBroad) + 0.6 * Slope(worldPos.zx / kFine + vec2(0.37, 0.61)).yx;
    float calm = 40.0 / (distance + 40.0);
    slope *= bump_scale * calm;
    vec3 N = normalize(vec3(slope.x, 1.0, slope.y));

    vec3 R = reflect(-V, N);
    R.y = abs(R.y);
    vec3 sky = texture(EnvMap, R).rgb;
    vec2 screen = screenPos.xy / screenPos.z;
    vec2 at = vec2(screen.x, -screen.y) * 0.5 + 0.5 + N.xz * 0.05;
    vec4 mirrored = texture(Reflection, clamp(at, vec2(0.001), vec2(0.999)));
    vec3 reflected = mix(sky, mirrored.rgb, mirrored.a);

    float grazing = 1.0 - max(dot(N, V), 0.0);
    float grazing2 = grazing * grazing;
    float fresnel = clamp((0.02 + 0.98 * (grazing2 * grazing2 * grazing)) * freshnelK, 0.0, 1.0);
    vec3 body = waterColor * (0.25 + 0.35 * max(dot(N, sun_vec), 0.0));
    vec3 colour = mix(body, reflected, fresnel);
    colour += vec3(1.0, 0.92, 0.75) * Glint(max(dot(R, sun_vec), 0.0)) * 1.5;
    color = vec4(colour, power);
  }
%}

technique FlatOcean {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = SeaPS;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique FlatOceanBlend {
  pass P0 {
    VertexShader = SeaVS;
    PixelShader = SeaPS;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
