// The program's one application object, which the layer's start-up finds and runs.
#include "quillarbor_app.h"

CQuillarborApp theApp;
