// The host's side of the Android build, played by a desktop JVM: it loads libvelvetparlor, calls
// its entries as the Android host does and checks what the library did through the recorded host
// calls, the library's log and its status text. One stage per run (each JVM loads the library
// once): java velvettest.JvmHostTest <libvelvetparlor.so> <libvelvetprobe.so> <stage> [isolated classes dir]
package velvettest;

import com.quillmoss.velvetparlor.AndroidJNI;
import com.sun.net.httpserver.HttpServer;
import java.io.File;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.velvetengine.host.VelvetActivity;
import org.velvetengine.host.VelvetRenderer;

public final class JvmHostTest {
    private static int passed = 0, failed = 0;
    private static final String AD_UNIT = "ad-unit-for-the-jvm-test";
    private static final String HOST = "com/quillmoss/velvetparlor/velvetparlor";

    public static void main(String[] args) throws Exception {
        System.load(new File(args[0]).getAbsolutePath());
        System.load(new File(args[1]).getAbsolutePath());
        String stage = args[2];
        switch (stage) {
            case "launch": launch(); break;
            case "backkey": backKey(); break;
            case "scalemyview": scaleMyView(); break;
            case "reload": reload(); break;
            case "lifecycle": lifecycle(); break;
            case "touch": touch(); break;
            case "oddtouches": oddTouches(); break;
            case "analytics": analytics(); break;
            case "bridge": bridge(new File(args[3])); break;
            case "gles2": gles2(); break;
            default: throw new IllegalArgumentException("unknown stage " + stage);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 && passed > 0 ? 0 : 1);
    }

    // --- checks ----------------------------------------------------------------------------------

    private static void check(String what, boolean ok, Object detail) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what + ": " + detail);
        }
    }

    private static void expect(String what, Object actual, Object expected) {
        check(what, expected.equals(actual), "got " + actual + ", expected " + expected);
    }

    private static Map<String, String> status() {
        Map<String, String> m = new HashMap<>();
        for (String line : VelvetActivity.nativeStatus().split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) m.put(line.substring(0, eq), line.substring(eq + 1));
        }
        return m;
    }

    private static List<String> logs(String... lines) {
        List<String> out = new ArrayList<>();
        for (String l : lines) out.add("log:" + l);
        return out;
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) VelvetRenderer.nativeRender();
    }

    // One touch at a view point (surface pixels, y down): begin, a frame, end, a frame.
    private static void tapView(float x, float y) {
        int[] ids = {7};
        VelvetRenderer.nativeTouchesBegin(ids, new float[] {x}, new float[] {y});
        frames(1);
        VelvetRenderer.nativeTouchesEnd(ids, new float[] {x}, new float[] {y});
        frames(1);
    }

    // The host's start: settings, then the first surface of 768 x 1024, then a few frames. The
    // analytics request of the title fails at once (no endpoint) and is answered in a frame.
    private static VelvetRenderer start() {
        VelvetActivity.nativeSetSetting("ad-unit", AD_UNIT);
        VelvetRenderer renderer = new VelvetRenderer();
        renderer.nativeInit(768, 1024);
        frames(3);
        return renderer;
    }

    // --- stages --------------------------------------------------------------------------------

    private static void launch() {
        expect("unknown setting refused", VelvetActivity.nativeSetSetting("no-such-setting", "x"), false);
        expect("null setting name refused", VelvetActivity.nativeSetSetting(null, "x"), false);
        expect("ad unit accepted", VelvetActivity.nativeSetSetting("ad-unit", AD_UNIT), true);
        Map<String, String> before = status();
        expect("nothing launched before the surface", before.get("launched"), "0");
        start();
        List<String> expected = new ArrayList<>();
        expected.addAll(logs("winsize :  x = 768  y = 1024"));
        expected.add("call:mainScreenTrue");
        expected.addAll(logs("Show More called"));
        expected.add("call:showMore");
        expected.addAll(logs("POST test1 completed", "response code: 0",
                "response code: HTTP Status Code: 0, tag = POST test1", "response failed",
                "error buffer: no endpoint configured"));
        expect("title start-up record", HostRecord.since(0), expected);
        Map<String, String> s = status();
        expect("launched", s.get("launched"), "1");
        expect("one application object", s.get("applications"), "1");
        expect("title runs", s.get("scene"), "HelloWorld");
        expect("no GL context in the JVM: headless renderer", s.get("renderer"), "headless");
        expect("frames drawn", s.get("frames"), "3");
        check("the title's pictures are queued for drawing", Integer.parseInt(s.get("quads")) > 0, s.get("quads"));
        expect("music", s.get("music"), "sound 1 (bg_sound) (2).mp3");
        expect("music started once", s.get("musicStarts"), "1");
        expect("music plays", s.get("musicPlaying"), "1");
    }

    private static void backKey() {
        start();
        for (int press = 1; press <= 2; ++press) {
            int from = HostRecord.size();
            VelvetRenderer.nativeKeyBack();
            frames(1);
            List<String> expected = new ArrayList<>(logs("Open Web View......"));
            expected.add("call:getInstance");
            expected.addAll(logs("Back Key Click"));
            expect("back key " + press + " on the title", HostRecord.since(from), expected);
            expect("the title stays after back key " + press, status().get("scene"), "HelloWorld");
        }
    }

    private static void scaleMyView() throws Exception {
        start();
        int from = HostRecord.size();
        AndroidJNI.ScaleMyView("41");
        AndroidJNI.ScaleMyView("  -7x");
        AndroidJNI.ScaleMyView("");
        AndroidJNI.ScaleMyView(null);
        expect("ScaleMyView texts", HostRecord.since(from), logs("41 scale", "-7 scale", "0 scale", "0 scale"));
        // The host may call it on its own thread; digits beyond the int range saturate.
        from = HostRecord.size();
        Thread t = new Thread(() -> {
            AndroidJNI.ScaleMyView("99999999999999999999");
            AndroidJNI.ScaleMyView("-99999999999999999999");
        }, "host-thread");
        t.start();
        t.join();
        expect("ScaleMyView from another thread, beyond the int range", HostRecord.since(from),
                logs("2147483647 scale", "-2147483648 scale"));
        expect("no scene change", status().get("scene"), "HelloWorld");
    }

    private static void reload() {
        VelvetRenderer renderer = start();
        int from = HostRecord.size();
        renderer.nativeInit(768, 1024);  // the GL context was re-created
        frames(2);
        Map<String, String> s = status();
        expect("still one application object", s.get("applications"), "1");
        expect("music not restarted", s.get("musicStarts"), "1");
        expect("music still plays", s.get("musicPlaying"), "1");
        expect("foreground notice posted once", s.get("notifications"), "event_come_to_foreground");
        expect("same scene", s.get("scene"), "HelloWorld");
        expect("no relaunch, no host call, no log", HostRecord.since(from), new ArrayList<String>());
        new VelvetRenderer().nativeInit(1536, 2048);  // a later surface from another renderer object
        frames(1);
        s = status();
        expect("two re-creations: two notices", s.get("notifications"),
                "event_come_to_foreground,event_come_to_foreground");
        expect("still one application object after two", s.get("applications"), "1");
    }

    private static void lifecycle() {
        start();
        int from = HostRecord.size();
        VelvetRenderer.nativeOnPause();
        Map<String, String> s = status();
        expect("paused: animation stopped", s.get("animationStopped"), "1");
        expect("paused: music paused", s.get("musicPlaying"), "0");
        String framesBefore = s.get("frames");
        frames(3);
        expect("no frames drawn in the background", status().get("frames"), framesBefore);
        VelvetRenderer.nativeOnResume();
        frames(1);
        s = status();
        expect("resumed: animation runs", s.get("animationStopped"), "0");
        expect("resumed: music plays", s.get("musicPlaying"), "1");
        expect("sound on: full volume", s.get("musicVolume"), "1");
        expect("sound on: full effects volume", s.get("effectsVolume"), "1");
        expect("background and foreground log", HostRecord.since(from),
                logs("applicationDidEnterBackground", "applicationWillEnterForeground"));
        expect("same scene after the background", s.get("scene"), "HelloWorld");
    }

    private static void touch() {
        start();
        int from = HostRecord.size();
        // The play button sits at (532, 308) in the design space: (532, 1024 - 308) in the view of
        // a 768 x 1024 surface.
        tapView(532, 1024 - 308);
        frames(2);
        expect("play leads to the girl selection", status().get("scene"), "girl1_selection");
        List<String> got = HostRecord.since(from);
        List<String> calls = new ArrayList<>();
        for (String e : got)
            if (e.startsWith("call:")) calls.add(e);
        expect("girl selection calls the host", calls,
                Arrays.asList("call:mainScreenFalse", "call:openURL:" + AD_UNIT));
        // A touch set of two, moved and cancelled: no crash, the scene stays.
        int[] ids = {1, 2};
        VelvetRenderer.nativeTouchesBegin(ids, new float[] {10, 20}, new float[] {30, 40});
        VelvetRenderer.nativeTouchesMove(ids, new float[] {15, 25}, new float[] {35, 45});
        VelvetRenderer.nativeTouchesCancel(ids, new float[] {15, 25}, new float[] {35, 45});
        // Arrays of different lengths and null arrays are read up to the common length or ignored.
        VelvetRenderer.nativeTouchesBegin(new int[] {3, 4}, new float[] {1}, new float[] {2, 3, 4});
        VelvetRenderer.nativeTouchesEnd(null, null, null);
        frames(2);
        expect("odd touch input leaves the scene", status().get("scene"), "girl1_selection");
        VelvetRenderer.nativeKeyBack();
        frames(2);
        expect("back key leads to the title", status().get("scene"), "HelloWorld");

        // Render when dirty: the host advances every display frame and asks for a picture only
        // when the answer is yes; that picture is the frame just advanced.
        frames(2);
        int framesBefore = Integer.parseInt(status().get("frames"));
        int drawnBefore = Integer.parseInt(status().get("framesDrawn"));
        expect("a still title needs no picture", VelvetRenderer.nativeAdvance(), false);
        expect("advancing draws nothing", Integer.parseInt(status().get("framesDrawn")), drawnBefore);
        VelvetRenderer.nativeTouchesBegin(new int[] {5}, new float[] {532}, new float[] {1024 - 308});
        VelvetRenderer.nativeAdvance();
        VelvetRenderer.nativeTouchesEnd(new int[] {5}, new float[] {532}, new float[] {1024 - 308});
        expect("a new scene needs a picture", VelvetRenderer.nativeAdvance(), true);
        int drawn = Integer.parseInt(status().get("framesDrawn"));
        VelvetRenderer.nativeRender();
        expect("the requested picture is drawn", Integer.parseInt(status().get("framesDrawn")), drawn + 1);
        expect("without advancing the game again", Integer.parseInt(status().get("frames")), framesBefore + 3);
        VelvetRenderer.nativeKeyBack();
        expect("the title again needs a picture", VelvetRenderer.nativeAdvance(), true);
        VelvetRenderer.nativeRender();
        expect("then the title is still again", VelvetRenderer.nativeAdvance(), false);
    }

    // What a host may send by mistake: an id twice in one set, and points that are not numbers,
    // on the title's play button and in the makeup table's bottom strips. Under the sanitizers a
    // freed touch or an overflowing difference stops the JVM.
    private static void oddTouches() {
        start();
        float[] playX = {532, 532}, playY = {1024 - 308, 1024 - 308};
        VelvetRenderer.nativeTouchesBegin(new int[] {0, 0}, playX, playY);
        frames(1);
        VelvetRenderer.nativeTouchesEnd(new int[] {0, 0}, playX, playY);
        frames(2);
        expect("an id twice is one tap on play", status().get("scene"), "girl1_selection");
        tapView(240, 1024 - 362);  // the girl
        frames(2);
        tapView(240, 1024 - 362);  // the chooser's first activity, the bath
        frames(2);
        expect("on to the bath", status().get("scene"), "BathView");
        tapView(69, 1024 - 829);  // settings; frames follow the wall clock, so its slide needs real time
        try {
            Thread.sleep(250);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        frames(2);
        tapView(269, 1024 - 829);  // makeup
        frames(2);
        expect("on to the makeup table", status().get("scene"), "weddingmakeup");
        float inf = Float.POSITIVE_INFINITY, nan = Float.NaN;
        float[][] strokes = {{-inf, 974}, {inf, 974}, {nan, 974}, {400, nan}, {-inf, -inf}};
        for (float[] p : strokes) {
            VelvetRenderer.nativeTouchesBegin(new int[] {2}, new float[] {400}, new float[] {974});
            frames(1);
            VelvetRenderer.nativeTouchesMove(new int[] {2}, new float[] {p[0]}, new float[] {p[1]});
            frames(1);
            VelvetRenderer.nativeTouchesEnd(new int[] {2}, new float[] {p[0]}, new float[] {p[1]});
            frames(1);
            VelvetRenderer.nativeTouchesBegin(new int[] {3}, new float[] {p[0]}, new float[] {p[1]});
            VelvetRenderer.nativeTouchesEnd(new int[] {3}, new float[] {p[0]}, new float[] {p[1]});
            frames(1);
        }
        expect("the makeup table goes on", status().get("scene"), "weddingmakeup");
        VelvetRenderer.nativeKeyBack();
        frames(2);
        expect("and still answers its back key", status().get("scene"), "girl1_selection");
    }

    // A real analytics collection endpoint on 127.0.0.1 (the JDK's HTTP server) behind the
    // library's libcurl transport.
    private static void analytics() throws Exception {
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        List<String> requests = new ArrayList<>();
        server.createContext("/collect", exchange -> {
            synchronized (requests) {
                requests.add(exchange.getRequestMethod() + " " + exchange.getRequestURI().getRawPath() + "?"
                        + exchange.getRequestURI().getRawQuery());
            }
            byte[] body = "ok".getBytes(StandardCharsets.US_ASCII);
            exchange.sendResponseHeaders(200, body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
        server.start();
        try {
            String endpoint = "http://127.0.0.1:" + server.getAddress().getPort() + "/collect";
            expect("endpoint accepted", VelvetActivity.nativeSetSetting("analytics-endpoint", endpoint), true);
            expect("tracking id accepted", VelvetActivity.nativeSetSetting("tracking-id", "UA-JVM-7"), true);
            start();
            // Frames until the answer has been delivered (bounded: 10 s).
            long deadline = System.nanoTime() + 10_000_000_000L;
            while (!HostRecord.since(0).contains("log:Success. Thank You") && System.nanoTime() < deadline) {
                frames(1);
                Thread.sleep(5);
            }
            String query = "v=1&ul=en-us&t=appview&sr=768x1024&an=Velvet%20Parlor&a=448166238&tid=UA-JVM-7"
                    + "&aid=com.quillmoss.velvetparlor&cid=Velvet%20ParlorUA-JVM-7&_u=.sB&av=42.1&_v=ma1b3"
                    + "&cd=Helloworld&qt=2500&z=185";
            synchronized (requests) {
                expect("the title's screen view reached the endpoint", requests,
                        Arrays.asList("GET /collect?" + query));
            }
            List<String> got = HostRecord.since(0);
            int at = got.indexOf("log:POST test1 completed");
            check("the answer was logged", at >= 0, got);
            if (at >= 0) {
                expect("answer log lines", got.subList(at, Math.min(got.size(), at + 4)),
                        logs("POST test1 completed", "response code: 200",
                                "response code: HTTP Status Code: 200, tag = POST test1", "Success. Thank You"));
            }
        } finally {
            server.stop(0);
        }
    }

    // As on a device: the GL thread has a current context when the first surface is ready, so the
    // GLES2 renderer draws the frames.
    private static void gles2() {
        String error = NativeProbe.startGL(768, 1024);
        if (error != null) {
            System.out.println("SKIPPED: no offscreen GL context: " + error);
            System.exit(77);
        }
        start();
        frames(3);
        Map<String, String> s = status();
        expect("a current GL context: the GLES2 renderer", s.get("renderer"), "gles2");
        check("the GLES2 renderer drew the title", Integer.parseInt(s.getOrDefault("glQuads", "0")) > 0,
                s.get("glQuads"));
        int colours = NativeProbe.frameColours();
        check("the frame shows the title's pictures", colours >= 3, colours);
        VelvetRenderer.nativeOnPause();
        new VelvetRenderer().nativeInit(768, 1024);  // the context came back: reload
        VelvetRenderer.nativeOnResume();
        frames(2);
        s = status();
        expect("after the reload: still the GLES2 renderer", s.get("renderer"), "gles2");
        expect("after the reload: one application object", s.get("applications"), "1");
        check("after the reload: drawing again", Integer.parseInt(s.getOrDefault("glQuads", "0")) > 0, s.get("glQuads"));
        check("after the reload: the frame shows pictures", NativeProbe.frameColours() >= 3, NativeProbe.frameColours());
    }

    // The JNI host bridge itself: lookups that fail, a host method that throws, a thread the VM does
    // not know yet, and classes only the app's class loader can see.
    private static void bridge(File isolatedClasses) throws Exception {
        for (boolean nativeThread : new boolean[] {false, true}) {
            String where = nativeThread ? " (native thread)" : " (Java thread)";
            int from = HostRecord.size();
            expect("existing method called" + where, NativeProbe.callHost(HOST, "hideMore", nativeThread), true);
            expect("recorded" + where, HostRecord.since(from), Arrays.asList("call:hideMore"));
            if (nativeThread)
                check("called on the native thread", !HostRecord.lastCallThread().equals("main"),
                        HostRecord.lastCallThread());
            expect("missing method skipped" + where, NativeProbe.callHost(HOST, "noSuchMethod", nativeThread), false);
            expect("missing class skipped" + where,
                    NativeProbe.callHost("com/quillmoss/velvetparlor/NoSuchClass", "showMore", nativeThread), false);
            expect("throwing host method: exception cleared" + where,
                    NativeProbe.callHost(HOST, "throwsOnCall", nativeThread), false);
            from = HostRecord.size();
            expect("openURL called" + where,
                    NativeProbe.openURL("org/velvetengine/host/VelvetActivity", "unit-\u00e9\ud83d\ude00", nativeThread),
                    true);
            expect("openURL gets the text unchanged" + where, HostRecord.since(from),
                    Arrays.asList("call:openURL:unit-\u00e9\ud83d\ude00"));
            expect("openURL on a missing class skipped" + where,
                    NativeProbe.openURL("org/velvetengine/host/Missing", "x", nativeThread), false);
        }
        // Classes of a child class loader: found through the remembered loader, from any thread.
        URLClassLoader loader = new URLClassLoader(new URL[] {isolatedClasses.toURI().toURL()},
                JvmHostTest.class.getClassLoader());
        Class<?> isolated = loader.loadClass("velvetisolated.IsolatedHost");
        expect("not visible before the loader is known",
                NativeProbe.callHost("velvetisolated/IsolatedHost", "ping", true), false);
        NativeProbe.rememberLoaderOf(isolated);
        for (boolean nativeThread : new boolean[] {false, true}) {
            int from = HostRecord.size();
            expect("app class found through its loader" + (nativeThread ? " (native thread)" : ""),
                    NativeProbe.callHost("velvetisolated/IsolatedHost", "ping", nativeThread), true);
            expect("isolated call recorded", HostRecord.since(from), Arrays.asList("call:isolated ping"));
        }
    }
}
