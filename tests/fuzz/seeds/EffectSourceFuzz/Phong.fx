// A skinned, lit mesh effect.
float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 Bones[18] : BONES;
float4 dir_color[4];
float4 dir_dir[4];
float4 diffuse < string UIName = "Diffuse"; > = {1, 1, 1, 1};
float fSpecPower < string UIName = "Power"; float UIMin = 1; float UIMax = 128; > = 16.0;
bool bUseAlpha = false;
int NumDr = 1;
texture tDiffuse;

sampler DiffuseMap : 0;

vertexshader LitVS %{
  in vec4 position;
  in vec3 normal;
  in vec2 texcoord0;
  out vec3 worldNormal;
  out vec2 uv;
  void main() {
    uv = texcoord0;
    worldNormal = normal;
#if ANIM
    gl_Position = position * Bones[0] * matWorldViewProj;
#else
    gl_Position = position * matWorldViewProj;
#endif
  }
%}

pixelshader LitPS %{
  in vec3 worldNormal;
  in vec2 uv;
  out vec4 color;
  void main() {
    vec3 light = vec3(0.0);
    for (int i = 0; i < DIR_LIGHTS; i++)
      light += dir_color[i].rgb * max(dot(worldNormal, -dir_dir[i].xyz), 0.0);
    color = texture(DiffuseMap, uv) * diffuse * vec4(light, 1.0);
  }
%}

technique RenderEMD_Dir1 {
  pass P0 {
    VertexShader = LitVS;
    PixelShader = LitPS;
    Define DIR_LIGHTS = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    CULLMODE = CCW;
    ALPHATESTENABLE = TRUE;
    ALPHAREF = 48;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir1_Add {
  pass P0 {
    VertexShader = LitVS;
    PixelShader = LitPS;
    Define DIR_LIGHTS = 1;
    Define ANIM = 0;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = D3DBLEND_ONE;
    FOGENABLE = FALSE;
  }
}
