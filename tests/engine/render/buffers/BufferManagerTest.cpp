/*
 * Checks how BufferManager hands out vertex and index buffers by integer handle and writes screen
 * quads into them. The first tests run without a device, where calls must fail quietly; the rest
 * use an off-screen device of 800 x 600 and read the vertices back through a lock. A handle is an
 * index into the manager's slots: creating with -1 adds a slot, and creating with a known handle
 * refills that slot. Batches go through Begin, Add and End in that order. The device tests share
 * the global manager and expect it to be empty at the start of each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/MeshVertex.h"
#include "engine/render/ScreenVertex.h"
#include "tests/support/OffscreenDevice.h"

namespace {

// Without a device every creation fails: the slots stay valid with no buffer.
TEST(BufferManagerWithoutDevice, FailedBuffersLockAsNullAndWritersSkipThem) {
  std::unique_ptr<BufferManager> manager = std::make_unique<BufferManager>();
  manager->Init(nullptr);
  // Neither -1 nor 5 names an existing slot, so each creation adds one and writes back its index,
  // 0. Vertex and index buffers are numbered separately.
  int vertices = -1, indices = 5;
  EXPECT_EQ(0, manager->CreateVertexBuffer(vertices, manager->screenVertexFormat, 4));
  EXPECT_EQ(0, vertices);
  EXPECT_EQ(0, manager->CreateIndexBuffer(indices, 6));
  EXPECT_EQ(0, indices);
  // The valid flag says that the slot is taken, not that a buffer stands behind it, so code that
  // uses a slot must check the buffer pointer as well.
  EXPECT_TRUE(manager->vertexBuffers[0].valid);
  EXPECT_EQ(nullptr, manager->LockVertexBuffer(vertices));
  EXPECT_EQ(nullptr, manager->LockIndexBuffer(indices));
  ScreenVertex data[4] = {};
  // The calls from here on have no expectations of their own; they pass by returning without
  // touching the missing buffer.
  manager->FillVertexBuffer(vertices, data, sizeof(data));
  manager->FillIndexBuffer(indices, data, 12);
  manager->WriteScreenQuad(vertices, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  manager->WriteRotatedScreenQuad(vertices, 30, 0.5f, 0.5f, 0.2f, 0.2f, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  manager->BeginQuadBatch(vertices);
  manager->AddQuadToBatch(0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  manager->EndQuadBatch();
}

TEST(BufferManagerWithoutDevice, BadHandlesAreIgnored) {
  std::unique_ptr<BufferManager> manager = std::make_unique<BufferManager>();
  // No slot has been created, so 0 is as far out of range as 7, and -1 is the value of a handle
  // that was not yet assigned.
  const int handles[] = {-1, 0, 7};
  for (int handle : handles) {
    EXPECT_EQ(nullptr, manager->LockVertexBuffer(handle));
    EXPECT_EQ(nullptr, manager->LockIndexBuffer(handle));
    manager->UnlockVertexBuffer(handle);
    manager->SetVertexBuffer(0, handle);
    manager->SetIndices(handle);
    manager->ReleaseVertexBuffer(handle);
    manager->WriteScreenQuad(handle, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
    manager->BeginQuadBatch(handle);
    manager->AddQuadToBatch(0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
    manager->EndQuadBatch();
  }
  // A refused bind must not be remembered as the current buffer.
  EXPECT_EQ(-1, manager->currentVertexBuffer);
  EXPECT_EQ(-1, manager->currentIndexBuffer);
}

TEST(BufferManagerWithoutDevice, RotatedQuadCornersKeepTheirShapeOnAFourByThreeScreen) {
  struct Case {
    float angle;
    float expected[4][2];
  };
  // Corners run bottom left, top left, bottom right, top right, in fractions of the screen. After
  // the quarter turn the first corner, once bottom left, sits at the top left, so positive angles
  // turn clockwise on screen. Its x is 0.5 - 120/800 = 0.35 and its y is 0.5 - 80/600 = 0.3667.
  // Turning the fractions without going through pixels would distort the quad.
  const Case cases[] = {
      {0, {{0.4f, 0.7f}, {0.4f, 0.3f}, {0.6f, 0.7f}, {0.6f, 0.3f}}},
      // A quarter turn: 160 x 240 pixels on 800 x 600 become 240 x 160.
      {90, {{0.35f, 0.3666667f}, {0.65f, 0.3666667f}, {0.35f, 0.6333333f}, {0.65f, 0.6333333f}}},
  };
  for (const Case& c : cases) {
    float corners[4][2];
    BufferManager::RotatedQuadCorners(corners, c.angle, 0.5f, 0.5f, 0.2f, 0.4f);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.expected[i][0], corners[i][0], 1e-5f) << c.angle << " corner " << i;
      EXPECT_NEAR(c.expected[i][1], corners[i][1], 1e-5f) << c.angle << " corner " << i;
    }
  }
}

struct Buffers : test::OffscreenDevice {
  void SetUp() override { Start(800, 600); }

  // Copies the vertices out, so the result stays usable after the unlock. A fatal assertion cannot
  // be used in a function that returns a value, hence the separate null check; a failed lock
  // yields zeroed vertices.
  std::vector<ScreenVertex> Read(int handle, int count) {
    std::vector<ScreenVertex> vertices(count);
    void* data = g_BufferManager.LockVertexBuffer(handle);
    EXPECT_NE(nullptr, data);
    if (data) memcpy(vertices.data(), data, count * sizeof(ScreenVertex));
    g_BufferManager.UnlockVertexBuffer(handle);
    return vertices;
  }

  int ScreenBuffer(int vertexCount) {
    int handle = -1;
    g_BufferManager.CreateVertexBuffer(handle, g_BufferManager.screenVertexFormat, vertexCount);
    // The rhw of 0.5 is a marker: a writer that set rhw itself would most likely not leave this
    // value, so a test can see that the field was kept.
    std::vector<ScreenVertex> initial(vertexCount, ScreenVertex{0, 0, 0.99f, 0.5f, 0, 0, 0});
    g_BufferManager.FillVertexBuffer(handle, initial.data(), vertexCount * sizeof(ScreenVertex));
    return handle;
  }
};

TEST_F(Buffers, EqualFormatsShareOneDeclaration) {
  int a = -1, b = -1, c = -1, d = -1;
  g_BufferManager.CreateVertexBuffer(a, g_BufferManager.meshVertexFormat, 3);
  g_BufferManager.CreateVertexBuffer(b, g_BufferManager.meshVertexFormat, 3);
  // Both buffers use equal formats, so the second creation finds the first entry instead of adding
  // another.
  EXPECT_EQ(1u, g_BufferManager.formats.size());
  g_BufferManager.CreateVertexBuffer(c, g_BufferManager.screenVertexFormat, 4);
  EXPECT_EQ(2u, g_BufferManager.formats.size());
  VertexFormat widened = g_BufferManager.meshVertexFormat;
  // Only the stride differs from the mesh format, which is enough to need an entry of its own.
  widened.stride = 40;
  g_BufferManager.CreateVertexBuffer(d, widened, 3);
  EXPECT_EQ(3u, g_BufferManager.formats.size());
  EXPECT_EQ(0, g_BufferManager.vertexBuffers[b].formatIndex);
  for (const VertexFormat& format : g_BufferManager.formats) EXPECT_NE(nullptr, format.declaration);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), (std::vector<int>{a, b, c, d}));
}

TEST_F(Buffers, RecreatingKeepsTheHandleAndReleasesTheOldBuffer) {
  int handle = -1;
  g_BufferManager.CreateVertexBuffer(handle, g_BufferManager.meshVertexFormat, 3);
  IDirect3DVertexBuffer9* old = g_BufferManager.vertexBuffers[handle].buffer;
  ASSERT_NE(nullptr, old);
  // The extra reference keeps the old buffer alive through the recreation. The final Release
  // returns 0 only if the manager has given up its own reference; otherwise it would return 1.
  old->AddRef();
  EXPECT_EQ(0, g_BufferManager.CreateVertexBuffer(handle, g_BufferManager.meshVertexFormat, 6));
  EXPECT_EQ(0, handle);
  EXPECT_EQ(1u, g_BufferManager.vertexBuffers.size());
  EXPECT_EQ(0u, old->Release());
}

TEST_F(Buffers, ScreenQuadCornersRunBottomLeftTopLeftBottomRightTopRight) {
  int handle = ScreenBuffer(4);
  g_BufferManager.WriteScreenQuad(handle, 0, 0, 1, 1, 0xFF112233, 0.1f, 0.2f, 0.3f, 0.4f, 0.25f);
  std::vector<ScreenVertex> v = Read(handle, 4);
  // Each row is x, y, u, v. Positions are scaled to pixels, so 1 becomes 800 across and 600 down.
  // The last texture arguments are the right and bottom edges, not sizes: u is 0.3 on the right,
  // not 0.1 + 0.3.
  const float expected[4][4] = {
      {0, 600, 0.1f, 0.4f}, {0, 0, 0.1f, 0.2f}, {800, 600, 0.3f, 0.4f}, {800, 0, 0.3f, 0.2f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(expected[i][0], v[i].x) << i;
    EXPECT_FLOAT_EQ(expected[i][1], v[i].y) << i;
    EXPECT_FLOAT_EQ(expected[i][2], v[i].u) << i;
    EXPECT_FLOAT_EQ(expected[i][3], v[i].v) << i;
    EXPECT_FLOAT_EQ(0.25f, v[i].z);
    EXPECT_FLOAT_EQ(0.5f, v[i].rhw) << "the writers keep rhw";
    EXPECT_EQ(0xFF112233u, v[i].colour);
  }
}

TEST_F(Buffers, RotatedQuadAtNoAngleSpansItsSize) {
  int handle = ScreenBuffer(4);
  // The position given is the centre: 400 across with half of 160 either side gives 320 and 480,
  // and 300 down with half of 240 gives 180 and 420.
  g_BufferManager.WriteRotatedScreenQuad(handle, 0, 0.5f, 0.5f, 0.2f, 0.4f, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  std::vector<ScreenVertex> v = Read(handle, 4);
  EXPECT_FLOAT_EQ(320, v[0].x);
  EXPECT_FLOAT_EQ(420, v[0].y);
  EXPECT_FLOAT_EQ(320, v[1].x);
  EXPECT_FLOAT_EQ(180, v[1].y);
  EXPECT_FLOAT_EQ(480, v[2].x);
  EXPECT_FLOAT_EQ(480, v[3].x);
  EXPECT_FLOAT_EQ(180, v[3].y);
  EXPECT_FLOAT_EQ(1, v[2].u);
  EXPECT_FLOAT_EQ(1, v[2].v);
}

TEST_F(Buffers, BatchesStartAtTheBufferAndStopAtItsEnd) {
  // A batched quad takes six vertices, so 12 hold two quads and the third one added below must be
  // dropped.
  int handle = ScreenBuffer(12);
  for (int batch = 0; batch < 2; ++batch) {
    g_BufferManager.BeginQuadBatch(handle);
    for (int quad = 0; quad < 3; ++quad) {
      g_BufferManager.AddQuadToBatch(0.25f * quad, 0, 0.25f, 0.5f, 0xFF000000u + batch, 0, 0, 1, 1, 0.5f);
    }
    g_BufferManager.EndQuadBatch();
    // The position counts vertices and stays at 12 after the refused quad. Reaching 12 again in
    // the second round shows that Begin rewinds it.
    EXPECT_EQ(12u, g_BufferManager.batchPosition);
  }
  std::vector<ScreenVertex> v = Read(handle, 12);
  // Two triangles: bottom left, top left, bottom right, then bottom right, top left, top right. A
  // width of 0.25 is 200 pixels and a height of 0.5 is 300; the second quad lies 200 further
  // right.
  const float expected[6][2] = {{0, 300}, {0, 0}, {200, 300}, {200, 300}, {0, 0}, {200, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(expected[i][0], v[i].x) << i;
    EXPECT_FLOAT_EQ(expected[i][1], v[i].y) << i;
    EXPECT_FLOAT_EQ(expected[i][0] + 200, v[6 + i].x) << i;
  }
  // The colour carries the batch number, so a 1 here means the second batch overwrote the first.
  EXPECT_EQ(0xFF000001u, v[0].colour);
}

TEST_F(Buffers, FillsAreBoundedByTheBuffer) {
  int handle = ScreenBuffer(4);
  std::vector<ScreenVertex> tooMany(100, ScreenVertex{1, 2, 3, 4, 5, 6, 7});
  g_BufferManager.FillVertexBuffer(handle, tooMany.data(), tooMany.size() * sizeof(ScreenVertex));
  // An oversized fill is cut to the buffer and not refused: the last of the four vertices holds
  // the new rhw of 4.
  EXPECT_FLOAT_EQ(4, Read(handle, 4)[3].rhw);
  int indices = -1;
  g_BufferManager.CreateIndexBuffer(indices, 3);
  const WORD many[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Offers 16 bytes to a buffer of three 16-bit indices, which has room for 6.
  g_BufferManager.FillIndexBuffer(indices, many, sizeof(many));
  const WORD* locked = static_cast<const WORD*>(g_BufferManager.LockIndexBuffer(indices));
  ASSERT_NE(nullptr, locked);
  EXPECT_EQ(3, locked[2]);
  g_BufferManager.UnlockIndexBuffer(indices);
}

// Counts whose bytes wrap round 32 bits to a few bytes: no buffer rather than
// a tiny one that claims the whole count.
TEST_F(Buffers, CountsWhoseBytesPassThirtyTwoBitsMakeNoBuffer) {
  struct Case {
    const VertexFormat& format;
    int vertexCount;  // its bytes are 2^32 plus a few
  };
  // With the mesh stride of 36, 119304648 vertices need 4294967328 bytes, which is 2^32 + 32. Cut
  // to 32 bits that is 32 bytes, less than a single vertex.
  const Case cases[] = {{g_BufferManager.meshVertexFormat, 119304648},
                        {g_BufferManager.skinnedVertexFormat, 67108865},
                        {g_BufferManager.screenVertexFormat, 153391690}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertexCount);
    int handle = -1;
    // A working buffer of three vertices comes first, so the failed creation must also clear what
    // the slot held before.
    g_BufferManager.CreateVertexBuffer(handle, c.format, 3);
    g_BufferManager.CreateVertexBuffer(handle, c.format, c.vertexCount);
    EXPECT_TRUE(g_BufferManager.vertexBuffers[handle].valid);
    EXPECT_EQ(nullptr, g_BufferManager.vertexBuffers[handle].buffer);
    EXPECT_EQ(0u, g_BufferManager.vertexBuffers[handle].vertexCount);
    EXPECT_EQ(nullptr, g_BufferManager.LockVertexBuffer(handle));
  }
}

TEST_F(Buffers, BindingSetsTheFormatAndRemembersTheHandles) {
  int vertices = -1, indices = -1;
  g_BufferManager.CreateVertexBuffer(vertices, g_BufferManager.meshVertexFormat, 3);
  g_BufferManager.CreateIndexBuffer(indices, 3);
  g_BufferManager.SetVertexBuffer(0, vertices);
  g_BufferManager.SetIndices(indices);
  DWORD fvf = 0;
  Device()->GetFVF(&fvf);
  EXPECT_EQ(MeshVertex::Fvf, fvf);
  IDirect3DVertexBuffer9* bound = nullptr;
  // The starting values differ from the expected 0 and 36, so the checks fail unless the device
  // really fills them in.
  UINT offset = 1, stride = 0;
  Device()->GetStreamSource(0, &bound, &offset, &stride);
  EXPECT_EQ(g_BufferManager.vertexBuffers[vertices].buffer, bound);
  EXPECT_EQ(0u, offset);
  EXPECT_EQ(36u, stride);
  // GetStreamSource adds a reference to the buffer it returns, which has to be given back here.
  if (bound) bound->Release();
  EXPECT_EQ(indices, g_BufferManager.currentIndexBuffer);
}

}  // namespace
