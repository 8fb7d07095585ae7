// Occlusion queries count the samples that pass the depth test.
#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;

// Polls for the query's count. S_FALSE means the result isn't ready yet, and the flush flag pushes
// the pending commands out so that it can become ready. After 1000 repeats the loop gives up with
// S_FALSE still in result, which fails the expectation instead of hanging the test.
DWORD CountVisible(IDirect3DDevice9* device, IDirect3DQuery9* query) {
  DWORD pixels = 0xDEAD;
  HRESULT result;
  int polls = 0;
  while ((result = query->GetData(&pixels, sizeof(pixels), D3DGETDATA_FLUSH)) == S_FALSE && polls < 1000)
    ++polls;
  EXPECT_EQ(result, S_OK);
  return pixels;
}

TEST_F(DeviceTest, NeverIssuedQueryAnswersAtOnce) {
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
  // A value that can't be mistaken for a count: the zero expected below has to be written by
  // GetData.
  DWORD pixels = 0xDEAD;
  EXPECT_EQ(query->GetData(&pixels, sizeof(pixels), 0), S_OK);
  EXPECT_EQ(pixels, 0u);
  query->Release();
}

// The switch that lets the paths without occlusion queries be tested: the
// probe and a real creation both answer "not available"; events still work.
TEST_F(DeviceTest, OcclusionQueriesCanBeReportedUnavailable) {
  D3D9ReportNoOcclusionQueries(true);
  // A non-null start value shows that the refused creation itself writes null.
  IDirect3DQuery9* query = reinterpret_cast<IDirect3DQuery9*>(0x1);
  // A null out pointer only asks whether the query type is supported.
  EXPECT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(query, nullptr);
  ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
  query->Release();
  D3D9ReportNoOcclusionQueries(false);
  ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
  query->Release();
}

TEST_F(DeviceTest, QueryCountsVisiblePixels) {
  struct Case {
    const char* name;
    float occluderRight;  // an occluder in front covers x < occluderRight
    DWORD expected;
  };
  const Case cases[] = {
      {"unoccluded", 0.0f, 16 * 8},
      {"half hidden", 16.0f, 8 * 8},
      {"hidden", 64.0f, 0},
  };
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    // The occluder is drawn before the query begins, so its own samples aren't counted. At depth
    // 0.2 it hides the 0.5 quad: with a right edge of 16, columns 16 to 23 remain, 8 x 8 = 64
    // samples.
    if (c.occluderRight > 0.0f) DrawScreenQuad(0.0f, 0.0f, c.occluderRight, float(kHeight), 0xFF0000FF, 0.2f);
    ASSERT_EQ(query->Issue(D3DISSUE_BEGIN), D3D_OK);
    DrawScreenQuad(8.0f, 4.0f, 24.0f, 12.0f, 0xFFFFFFFF, 0.5f);
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(CountVisible(device_, query), c.expected) << c.name;
    test::Present(device_);
  }
  query->Release();
}

}  // namespace
