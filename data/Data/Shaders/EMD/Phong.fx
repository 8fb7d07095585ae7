// A glossy material: the diffuse texture on stage 0 tinted by "Color", lit
// by the frame's ambient, directional and point lights in batches of up to
// four per pass, with a Blinn-Phong highlight of "SpecColor" sharpened by
// "SpecPower". Each light's alpha is its power. The first batch of a material
// draws opaque with the ambient term; later batches ("_Add") add their light
// on top. "_Anim" techniques skin the mesh with the bone palette.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 mRot;
float4x4 mWorld;
float4x4 mView;
float4x4 mInvView;
float4 view_position;
float4 view_dir;
float4 ambient = {0, 0, 0, 1};
float4 dir_color[4];
float4 dir_dir[4];
float4 pt_color[4];
float4 pt_pos[4];
float4x4 Bones[18] : BONES;
float4 Color < string UIName = "Color"; > = {1, 1, 1, 1};
float4 SpecColor < string UIName = "SpecColor"; > = {1, 1, 1, 1};
float SpecPower < string UIName = "SpecPower"; float UIMin = 1; float UIMax = 128; > = 24.0;

sampler DiffuseMap : 0;

vertexshader PhongVS %{
  in vec4 position;
  in vec4 blendweight;
  in vec4 blendindices;
  in vec3 normal;
  in vec2 texcoord0;
  out vec3 worldPosition;
  out vec3 worldNormal;
  out vec2 uv;
  void main() {
    vec4 local = vec4(position.xyz, 1.0);
    vec3 localNormal = normal;
#if ANIM
    mat4 skin = Bones[int(blendindices.x)] * blendweight.x + Bones[int(blendindices.y)] * blendweight.y +
                Bones[int(blendindices.z)] * blendweight.z + Bones[int(blendindices.w)] * blendweight.w;
    local = local * skin;
    localNormal = (vec4(normal, 0.0) * skin).xyz;
#endif
    worldPosition = (local * mWorld).xyz;
    worldNormal = (vec4(localNormal, 0.0) * mWorld).xyz;
    uv = texcoord0;
    gl_Position = local * matWorldViewProj;
  }
%}

pixelshader PhongPS %{
  in vec3 worldPosition;
  in vec3 worldNormal;
  in vec2 uv;
  out vec4 color;
  vec3 Shade(vec3 n, vec3 toEye, vec3 toLight, vec3 light) {
    float diffuse = max(dot(n, toLight), 0.0);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), SpecPower) : 0.0;
    return light * (diffuse * Color.rgb + highlight * SpecColor.rgb);
  }
  void main() {
    vec4 surface = texture(DiffuseMap, uv);
    vec3 n = normalize(worldNormal);
    vec3 toEye = normalize(view_position.xyz - worldPosition);
    vec3 lit = ADD != 0 ? vec3(0.0) : ambient.rgb * Color.rgb;
    for (int i = 0; i < DIR_LIGHTS; i++)
      lit += Shade(n, toEye, -normalize(dir_dir[i].xyz), dir_color[i].rgb * dir_color[i].a);
    for (int i = 0; i < PT_LIGHTS; i++) {
      vec3 toLight = pt_pos[i].xyz - worldPosition;
      float fall = clamp(1.0 - length(toLight) / max(pt_pos[i].w, 0.0001), 0.0, 1.0);
      lit += Shade(n, toEye, normalize(toLight), pt_color[i].rgb * pt_color[i].a * fall);
    }
    color = vec4(surface.rgb * lit, surface.a * Color.a);
  }
%}

technique RenderEMD {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir1 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 1;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir1_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 1;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir2 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 2;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir2_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 2;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir3 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 3;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir3_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 3;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir4 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 4;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir4_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 4;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point1 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 1;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point1_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 1;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point2 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 2;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point2_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 2;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point3 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 3;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point3_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 3;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point4 {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 4;
    Define ADD = 0;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point4_Add {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 4;
    Define ADD = 1;
    Define ANIM = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir1_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 1;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir1_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 1;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir2_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 2;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir2_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 2;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir3_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 3;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir3_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 3;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Dir4_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 4;
    Define PT_LIGHTS = 0;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Dir4_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 4;
    Define PT_LIGHTS = 0;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point1_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 1;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point1_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 1;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point2_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 2;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point2_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 2;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point3_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 3;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point3_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 3;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}

technique RenderEMD_Point4_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 4;
    Define ADD = 0;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
  }
}

technique RenderEMD_Point4_Add_Anim {
  pass P0 {
    VertexShader = PhongVS;
    PixelShader = PhongPS;
    Define DIR_LIGHTS = 0;
    Define PT_LIGHTS = 4;
    Define ADD = 1;
    Define ANIM = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
  }
}
