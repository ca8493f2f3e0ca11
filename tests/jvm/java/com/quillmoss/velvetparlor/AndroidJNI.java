// The host class whose native ScaleMyView the library exports.
package com.quillmoss.velvetparlor;

public class AndroidJNI {
    public static native void ScaleMyView(String text);
}
