// A small test library that drives the JNI host bridge directly: from the calling thread or from a
// thread started in native code (which the bridge must attach to the VM), and with class or
// method names that do not exist.
package velvettest;

public final class NativeProbe {
    private NativeProbe() {}

    // The bridge's static call of `method` on `hostClass` ("a/b/C"); true when it was made.
    public static native boolean callHost(String hostClass, String method, boolean fromNativeThread);
    // The bridge's openURL(adUnit) on `activityClass`.
    public static native boolean openURL(String activityClass, String adUnit, boolean fromNativeThread);
    // The bridge's fallback class loader: the one that loaded `appClass`.
    public static native void rememberLoaderOf(Class<?> appClass);
    // An offscreen GL context made current on this thread; null when it started, else why not.
    public static native String startGL(int width, int height);
    // How many different colours a 16 x 16 grid of samples of that context's frame shows.
    public static native int frameColours();
}
