// 曜垣: the chart window.
#include <QApplication>

#include "app/main_form.hpp"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  yaoyuan::UseChineseApplicationFont();
  yaoyuan::TMainForm form;
  form.show();
  return QApplication::exec();
}
