#include "components/logalert/LaComponentBase.h"
