#ifndef TOVALIN_MY_APPLICATION_H
#define TOVALIN_MY_APPLICATION_H

#include <gtk/gtk.h>

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// A new application: program name and id "com.corvel.pdv", non-unique.
MyApplication* my_application_new();

#endif
