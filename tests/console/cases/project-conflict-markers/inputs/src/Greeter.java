// The greeter of the desktop edition.
public class Greeter {
  static final String TITLE = "Welcome";

  public static void main(String[] args) {
    String name = args.length > 0 ? args[0] : "world";
    System.out.println(TITLE);
    System.out.println("Hello, " + name + "!");
    System.out.println("Press any key to continue");
  }
}
