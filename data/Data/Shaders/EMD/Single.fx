// The material effect every model falls back to: one diffuse texture on stage
// 0 tinted by "Color", lit by the frame's ambient, directional and point
// lights in batches of up to four per pass. The first batch of a material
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

sampler DiffuseMap : 0;

vertexshader SingleVS %{
  in vec4 position;
  in vec4 blendweight;
  in vec4 blendindices;
  in vec3 normal;
  in vec4 color0;
  in vec2 texcoord0;
  out vec3 worldPosition;
  out vec3 worldNormal;
  out vec4 vertexColor;
  out vec2 uv;
  void main() {
    vec4 local = position;
    vec3 localNormal = normal;
#if ANIM
    mat4 skin = Bones[int(blendindices.x)] * blendweight.x + Bones[int(blendindices.y)] * blendweight.y +
                Bones[int(blendindices.z)] * blendweight.z + Bones[int(blendindices.w)] * blendweight.w;
    local = vec4(position.xyz, 1.0) * skin;
    localNormal = (vec4(normal, 0.0) * skin).xyz;
#endif
    worldPosition = (local * mWorld).xyz;
    worldNormal = (vec4(localNormal, 0.0) * mWorld).xyz;
    vertexColor = color0;
    uv = texcoord0;
    gl_Position = local * matWorldViewProj;
  }
%}

pixelshader SinglePS %{
  in vec3 worldPosition;
  in vec3 worldNormal;
  in vec4 vertexColor;
  in vec2 uv;
  out vec4 color;
  void main() {
    vec4 surface = texture(DiffuseMap, uv) * Color;
#if LIT
    vec3 n = normalize(worldNormal);
    vec3 light = ADD != 0 ? vec3(0.0) : ambient.rgb;
    for (int i = 0; i < DIR_LIGHTS; i++)
      light += dir_color[i].rgb * max(dot(n, -normalize(dir_dir[i].xyz)), 0.0);
    for (int i = 0; i < PT_LIGHTS; i++) {
      vec3 toLight = pt_pos[i].xyz - worldPosition;
      float fall = clamp(1.0 - length(toLight) / max(pt_pos[i].w, 0.0001), 0.0, 1.0);
      light += pt_color[i].rgb * max(dot(n, normalize(toLight)), 0.0) * fall;
    }
    color = vec4(surface.rgb * light, surface.a);
#else
    color = surface * vertexColor;
#endif
  }
%}

technique RenderEMD {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 0;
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

technique RenderEMD_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 0;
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

technique RenderEMD_Dir1 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir2 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir3 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir4 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir1_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir2_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir3_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir4_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir1_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir2_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir3_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir4_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir1_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir2_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir3_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Dir4_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point1 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point2 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point3 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point4 {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point1_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point2_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point3_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point4_Add {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point1_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point2_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point3_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point4_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point1_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point2_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point3_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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

technique RenderEMD_Point4_Add_Anim {
  pass P0 {
    VertexShader = SingleVS;
    PixelShader = SinglePS;
    Define LIT = 1;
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
