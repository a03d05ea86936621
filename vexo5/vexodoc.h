// The program's document: it holds no data.
#pragma once

class CVexoDoc {
 public:
  bool OnNewDocument() { return true; }
};
