#pragma once
// Every notice a data set gives its sources and links, each brought about
// on an open set of three records: the tables of the data-aware lifetime
// tests give each one while a handler of the notice frees what holds it.

#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/Db.h"

namespace testing_support {

// Frees Object unless it is gone or on its way already.
inline void FreeIfLiving(TComponent* Object) {
  if (TLiveGuard(Object)) delete Object;
}

struct TDataNotice {
  const char* Name;
  // Brings an open set of three records to where the notice can be given.
  void (*Prepare)(TMemoryDataSet& Data);
  void (*Give)(TMemoryDataSet*& Data);
};

inline const TDataNotice DataNotices[] = {
    {"opening", [](TMemoryDataSet& D) { D.Close(); }, [](TMemoryDataSet*& D) { D->Open(); }},
    {"closing", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Close(); }},
    {"moving", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Next(); }},
    {"scrolling to the end", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Last(); }},
    {"moving with an edit pending", [](TMemoryDataSet& D) { D.Edit(); }, [](TMemoryDataSet*& D) { D->Next(); }},
    {"editing", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Edit(); }},
    {"inserting", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Insert(); }},
    {"posting", [](TMemoryDataSet& D) { D.Edit(); }, [](TMemoryDataSet*& D) { D->Post(); }},
    {"cancelling", [](TMemoryDataSet& D) { D.Insert(); }, [](TMemoryDataSet*& D) { D->Cancel(); }},
    {"deleting", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Delete(); }},
    {"refreshing", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { D->Refresh(); }},
    {"freeing the set", [](TMemoryDataSet&) {}, [](TMemoryDataSet*& D) { FreeIfLiving(std::exchange(D, nullptr)); }},
};

}  // namespace testing_support
