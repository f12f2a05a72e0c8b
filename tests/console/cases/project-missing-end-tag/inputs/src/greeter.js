// The greeter of the web edition.
const messages = {
  title: "Welcome",
  prompt: 'Enter your name',
};

function greet(name) {
  return "Hello, " + name + "!";
}

console.log(messages.title);
console.log(greet("world"));
