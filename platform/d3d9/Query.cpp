/*
 * Tracks a query through two flags: BEGIN makes an occlusion query active, END makes it pending,
 * and GetData clears pending through Finish once the result is in. Event queries own no GL object
 * and are never active; their END only sets pending, which the next GetData clears.
 */
#include "platform/d3d9/Query.h"

#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlHeaders.h"

Query::Query(Device* device, D3DQUERYTYPE type) : device_(device), type_(type) {
  if (type_ == D3DQUERYTYPE_OCCLUSION) glCreateQueries(GL_SAMPLES_PASSED, 1, &name_);
}

Query::~Query() {
  // A count still running is ended before its GL query is deleted.
  if (active_) device_->EndOcclusion(this);
  if (name_) glDeleteQueries(1, &name_);
}

HRESULT Query::Issue(DWORD flags) {
  if (type_ != D3DQUERYTYPE_OCCLUSION) {
    if (flags & D3DISSUE_END) pending_ = true;
    return D3D_OK;
  }
  if (flags & D3DISSUE_BEGIN) {
    // A second BEGIN without an END between them starts the count again.
    if (active_) device_->EndOcclusion(this);
    device_->BeginOcclusion(this, name_);
    active_ = true;
  } else if ((flags & D3DISSUE_END) && active_) {
    device_->EndOcclusion(this);
    active_ = false;
    pending_ = true;
  }
  return D3D_OK;
}

bool Query::Finish(bool wait) {
  if (!pending_) return true;
  if (type_ == D3DQUERYTYPE_OCCLUSION) {
    GLuint available = GL_FALSE;
    glGetQueryObjectuiv(name_, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available && !wait) return false;
    GLuint samples = 0;
    // Blocks until the GPU has the count, which is how a flushed GetData waits.
    glGetQueryObjectuiv(name_, GL_QUERY_RESULT, &samples);
    result_ = samples;
  }
  pending_ = false;
  return true;
}

HRESULT Query::GetData(void* data, DWORD size, DWORD flags) {
  if (device_->Lost()) return D3DERR_DEVICELOST;
  if (!Finish(flags & D3DGETDATA_FLUSH)) return S_FALSE;
  if (data && size > 0) {
    if (type_ == D3DQUERYTYPE_OCCLUSION && size >= sizeof(DWORD)) {
      *static_cast<DWORD*>(data) = result_;
    } else if (type_ == D3DQUERYTYPE_OCCLUSION) {
      // A buffer under four bytes gets the first bytes of the count.
      memcpy(data, &result_, size < sizeof(result_) ? size : sizeof(result_));
    } else {
      BOOL done = TRUE;
      memcpy(data, &done, size < sizeof(done) ? size : sizeof(done));
    }
  }
  return D3D_OK;
}
