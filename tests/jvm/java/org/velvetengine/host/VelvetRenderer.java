// The GL surface's renderer. nativeInit is an instance method (the library receives the renderer
// object); the other entries are static.
package org.velvetengine.host;

public class VelvetRenderer {
    public native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native boolean nativeAdvance();
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
