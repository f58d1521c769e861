#include "components/logalert/LaBaseDlg.h"
