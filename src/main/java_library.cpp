// The Java entry library: the application libraries in a shared object that
// a JVM can load. It exists for the JNI method of the class qdlj.Quandrel,
// defined in app/java_entry.cpp; the link asks for that symbol, which pulls
// it and everything it reaches out of the application library.
#include <jni.h>

extern "C" JNIEXPORT void JNICALL Java_qdlj_Quandrel_coreConsole(JNIEnv* environment, jobject object);
